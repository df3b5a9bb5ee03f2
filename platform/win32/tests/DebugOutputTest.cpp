/*
 * Checks wvsprintfA's conversions and its output cap, and that OutputDebugStringA hands its text
 * to the sink set with SetDebugOutputSink.
 */
#include "platform/win32/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Format(const char* format, ...)
{
    // Room for kWsprintfLimit characters plus the terminator; the count returned must equal the
    // length of the string written.
    char buffer[win32::kWsprintfLimit + 1];
    va_list arguments;
    va_start(arguments, format);
    const int n = wvsprintfA(buffer, format, arguments);
    va_end(arguments);
    EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
    return buffer;
}

TEST(DebugOutputTest, WvsprintfFormatsTheConversionsOfTheTime)
{
    EXPECT_EQ(Format("\r\nMode = %d, %d", 640, 480), "\r\nMode = 640, 480");
    EXPECT_EQ(Format("%s|%5s|%-5s|", "a", "bc", "de"), "a|   bc|de   |");
    EXPECT_EQ(Format("%u %x %X %08lX", 4000000000u, 255u, 255u, 0xBEEFu), "4000000000 ff FF 0000BEEF");
    EXPECT_EQ(Format("%ld %lu", -5, 7u), "-5 7") << "l is 32 bits";
    EXPECT_EQ(Format("%I64d", static_cast<long long>(1) << 40), "1099511627776");
    EXPECT_EQ(Format("%c%c 100%%", 'o', 'k'), "ok 100%");
    // %hd cuts the value to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(Format("%hd", 70000), "4464");
    // No floating point: the letter is written and no argument taken.
    EXPECT_EQ(Format("%f %d", 3), "f 3");
    EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(DebugOutputTest, WvsprintfStopsAt1024Bytes)
{
    const std::string long1000(1000, 'x');
    const std::string out = Format("%s%s", long1000.c_str(), long1000.c_str());
    // Two 1000-byte strings would give 2000 bytes; the output stops at 1024.
    EXPECT_EQ(out.size(), 1024u);
}

TEST(DebugOutputTest, OutputDebugStringGoesToTheSink)
{
    std::vector<std::string> heard;
    win32::SetDebugOutputSink([&](std::string_view text) { heard.emplace_back(text); });
    OutputDebugStringA("Direct3D: device lost\n");
    // A null string reaches the sink as nothing, so heard keeps one entry.
    OutputDebugStringA(nullptr);
    // The sink is cleared so later output cannot reach the lambda, whose captured vector goes out
    // of scope.
    win32::SetDebugOutputSink(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string> { "Direct3D: device lost\n" }));
}

} // namespace
