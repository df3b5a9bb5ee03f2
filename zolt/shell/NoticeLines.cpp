/*
 * Fits file notices into the four-line notice. ShortenedToFit cuts a text into its start, "...",
 * and its end, one whole character at a time, measuring each candidate with the caller's width
 * function. RoomNotShownLines splits a Windows path into name and folder and puts the name on the
 * first line. It uses the host folder instead when there is one, and breaks the folder over the
 * last two lines.
 */
#include "zolt/shell/NoticeLines.h"

#include "platform/win32/Paths.h"

#include <vector>

std::string ShortenedToFit(std::string_view text, int maxWidth, const zoltNoticeTextWidth& width)
{
    // A text that already fits comes back whole, and no character offsets are built.
    if (width(text) <= maxWidth)
        return std::string(text);
    // A byte starts a character unless it is a UTF-8 continuation byte (10xxxxxx), so a cut never
    // splits a multi-byte character.
    std::vector<std::size_t> starts; // of each character
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    const std::size_t count = starts.size();
    // Keeps `head` characters from the start and `tail` from the end. When `head` reaches `count`
    // the whole text is kept; with a `tail` of 0 nothing follows the dots.
    auto shortened = [&](std::size_t head, std::size_t tail) {
        return std::string(text.substr(0, head < count ? starts[head] : text.size())) + "..."
            + std::string(tail > 0 ? text.substr(starts[count - tail]) : std::string_view());
    };
    // The end names what lies nearest (a file's extension, the last folders): it keeps twice the
    // characters the start keeps.
    std::size_t head = 0;
    std::size_t tail = 0;
    // Grows one character per step, taking it from the end while `tail` <= 2 * `head`. From 0,0
    // the steps are 0,1 then 1,1 then 1,2 then 1,3 then 2,3. The bound `head + tail < count` stops
    // the two parts from overlapping.
    while (head + tail < count) {
        const bool atTheEnd = tail <= 2 * head;
        const std::size_t nextHead = atTheEnd ? head : head + 1;
        const std::size_t nextTail = atTheEnd ? tail + 1 : tail;
        // Each candidate is measured whole, since characters differ in width. The first candidate
        // that is too wide ends the loop, so with `head` and `tail` both 0 the result is "..."
        // alone.
        if (width(shortened(nextHead, nextTail)) > maxWidth)
            break;
        head = nextHead;
        tail = nextTail;
    }
    return shortened(head, tail);
}

std::array<std::string, 4> RoomNotShownLines(std::string_view file, const zoltNoticeTextWidth& width)
{
    // Without a backslash the whole text is the name and the folder is empty; otherwise the folder
    // keeps its trailing backslash.
    const std::size_t slash = file.rfind('\\');
    const std::string name(slash == std::string_view::npos ? file : file.substr(slash + 1));
    std::string folder(file.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
    // The host folder is cut after its last '/'. When it has no '/', rfind's npos + 1 wraps to 0
    // and the folder becomes empty.
    if (const auto host = win32::HostPathOf(file))
        folder = host->substr(0, host->rfind('/') + 1);
    const std::string lead = "No room shows ";
    // The name's room is what is left of the line after the lead and the trailing comma.
    std::array<std::string, 4> lines { lead + ShortenedToFit(name, kNoticeTextWidth - width(lead + ","), width) + ",",
        "as its type is not in the inclusion list.", "The file is in ", "" };
    // The folder over the last two lines, broken after a separator where it can be.
    std::size_t taken = 0;
    while (taken < folder.size()) {
        std::size_t next = folder.find_first_of("/\\", taken);
        // A final segment without a separator runs to the end of the folder.
        next = next == std::string::npos ? folder.size() : next + 1;
        if (width(lines[2] + folder.substr(0, next)) > kNoticeTextWidth)
            break;
        taken = next;
    }
    lines[2] += folder.substr(0, taken);
    lines[3] = ShortenedToFit(std::string_view(folder).substr(taken), kNoticeTextWidth, width);
    return lines;
}
