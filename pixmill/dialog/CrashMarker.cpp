#include "pixmill/dialog/CrashMarker.h"

#include "platform/win32/Files.h"

#include <cstdio>

CrashMarkerText ReadCrashMarker(const char* fileName)
{
    CrashMarkerText marker;
    std::FILE* file = ::OpenFile(fileName, "rb");
    if (file == nullptr)
        return marker;
    // One more than the limit tells a marker too long from one just as long.
    std::string text(kCrashMarkerLimit + 1, '\0');
    std::size_t const got = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(got);
    // A marker written by hand, or by an older run, may end its line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    marker.tooLong = text.size() > kCrashMarkerLimit;
    if (marker.tooLong)
        text.resize(kCrashMarkerLimit);
    marker.path = std::move(text);
    return marker;
}
