/*
 * Gives clipboard format names ids shared across processes, each id being 0xC000 plus the name's
 * place in a table file, and converts text line ends for the display's clipboard. Registration
 * first looks in g_names, this process's copy of the table. If the name is not there, it takes an
 * exclusive flock on the file, rereads it, and finds or appends the name. Name lookups reread the
 * file under a shared lock when an id lies beyond the copy. When there is no table path or the
 * file step fails, the name goes into the local copy only.
 */
#include "platform/ui/Clipboard.h"

#include "platform/display/Display.h"
#include "platform/win32/Environment.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// A name at table index i has id kFirstFormat + i.
constexpr UINT kFirstFormat = 0xC000;
// With 0x4000 names the last id is 0xC000 + 0x3FFF = 0xFFFF, so every id fits in 16 bits.
constexpr std::size_t kMaxFormats = 0x4000;
constexpr std::size_t kMaxName = 255;

// Guards g_tablePath and g_names between threads; flock orders the processes.
std::mutex g_lock;
std::string g_tablePath; // empty: the runtime folder's table
std::vector<std::string> g_names; // this process's copy of the table, in id order

// Equal length and equal bytes once ASCII A-Z are folded to a-z, so "Foo" matches "FOO"; every
// other byte must match exactly.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
    });
}

// The test path when one was set, else the runtime folder's file; empty when neither is known,
// which keeps registration local.
std::string TablePath()
{
    if (!g_tablePath.empty())
        return g_tablePath;
    const std::string folder = win32::RuntimeFolder();
    return folder.empty() ? std::string() : folder + "/clipboard-formats";
}

// Reads the whole file from its start and splits it at newlines: "a\nb\nc" gives "a" and "b".
// Empty lines count as names and keep their index.
std::vector<std::string> ReadNames(int fd)
{
    std::string text;
    char chunk[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, std::size_t(got));
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        // A line a crashed writer left half-written ends without its newline and is not taken.
        names.push_back(text.substr(start, end - start));
        // Lines past capacity are never loaded, so ids stay within 0xFFFF.
        if (names.size() == kMaxFormats)
            break;
    }
    return names;
}

// Finds or appends the name in the shared table, under the file's lock; -1 on failure.
long RegisterShared(const std::string& path, std::string_view name)
{
    // Created on first use with owner-only permissions; -1 sends the caller to the local fallback.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    long index = -1;
    if (::flock(fd, LOCK_EX) == 0) {
        // Rereading under the exclusive lock finds a name another process added since, instead of
        // appending it twice.
        g_names = ReadNames(fd);
        auto found = std::find_if(g_names.begin(), g_names.end(), [&](const std::string& n) { return SameName(n, name); });
        if (found != g_names.end()) {
            index = long(found - g_names.begin());
        } else if (g_names.size() < kMaxFormats) {
            // Anything after the last newline is a torn line: it is overwritten.
            off_t end = 0;
            // The end of the last whole line: for "a" and "b" it is 2 + 2 = 4, so a new "x\n" goes
            // at offset 4 after any torn tail is cut.
            for (const auto& n : g_names)
                end += off_t(n.size() + 1);
            std::string line(name);
            line += '\n';
            // The copy gains the name only when the whole line was written; otherwise index stays
            // -1.
            if (::ftruncate(fd, end) == 0 && ::pwrite(fd, line.data(), line.size(), end) == ssize_t(line.size())) {
                g_names.emplace_back(name);
                index = long(g_names.size() - 1);
            }
        }
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return index;
}

} // namespace

UINT RegisterClipboardFormatA(LPCSTR name)
{
    if (!name)
        return 0;
    const std::string_view text(name);
    // Empty names, names over 255 bytes and names holding a newline, which would split a table
    // line, get 0.
    if (text.empty() || text.size() > kMaxName || text.find('\n') != std::string_view::npos)
        return 0;
    std::lock_guard hold(g_lock);
    // A known name is answered without the file: with "Foo" at index 3, "foo" gives 0xC003.
    for (std::size_t i = 0; i < g_names.size(); ++i)
        if (SameName(g_names[i], text))
            return kFirstFormat + UINT(i);
    const std::string path = TablePath();
    long index = -1;
    if (!path.empty())
        index = RegisterShared(path, text);
    if (index < 0) {
        // Without a private runtime folder the formats are this program's own.
        if (g_names.size() >= kMaxFormats)
            return 0;
        g_names.emplace_back(text);
        index = long(g_names.size() - 1);
    }
    return kFirstFormat + UINT(index);
}

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::lock_guard hold(g_lock);
    if (format < kFirstFormat || format - kFirstFormat >= g_names.size()) {
        // Another program may have registered it since this one last looked.
        const std::string path = TablePath();
        const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            if (::flock(fd, LOCK_SH) == 0) {
                auto names = ReadNames(fd);
                // The file's list replaces the copy only when it is longer, so a shorter read
                // never drops names already held.
                if (names.size() > g_names.size())
                    g_names = std::move(names);
                ::flock(fd, LOCK_UN);
            }
            ::close(fd);
        }
    }
    if (format < kFirstFormat || format - kFirstFormat >= g_names.size())
        return 0;
    const std::string& name = g_names[format - kFirstFormat];
    // Room for size - 1 bytes plus the NUL: "Hello" into 4 bytes gives "Hel" and 3; a 1-byte
    // buffer gives "" and 0.
    const std::size_t copied = std::min(name.size(), std::size_t(size - 1));
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return int(copied);
}

namespace ui {

// Clearing the copy makes the next lookup read the new table from scratch.
void SetClipboardFormatTable(std::string hostPath)
{
    std::lock_guard hold(g_lock);
    g_tablePath = std::move(hostPath);
    g_names.clear();
}

bool PutTextOnClipboard(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    // Each "\r\n" and each lone "\r" becomes "\n": "a\r\nb\rc" goes out as "a\nb\nc".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            plain += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            plain += text[i];
        }
    }
    return display::Get().SetClipboardText(plain);
}

std::string TextFromClipboard()
{
    const std::string plain = display::Get().ClipboardText();
    std::string text;
    // Room for the text plus one added "\r" per sixteen bytes.
    text.reserve(plain.size() + plain.size() / 16);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // "\n", "\r" and "\r\n" each become "\r\n", and NUL bytes are dropped: "a\nb\r\nc" comes
        // back as "a\r\nb\r\nc".
        if (plain[i] == '\r' || plain[i] == '\n') {
            text += "\r\n";
            if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n')
                ++i;
        } else if (plain[i] != '\0') {
            text += plain[i];
        }
    }
    return text;
}

} // namespace ui
