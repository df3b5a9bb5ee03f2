#pragma once

// The crash marker "Progress" of a walk: the path of the element being visited, so that a program
// killed in the middle of a walk knows where it was. Written for every element of a walk, it is
// kept open and rewritten in place (a write and a cut to length) instead of being made anew each
// time, which also flushed the file to the disk at every close on the host's file systems.

#include <cstddef>
#include <string>
#include <string_view>

namespace fslib {

class ProgressMarker {
public:
    ProgressMarker() = default;
    ~ProgressMarker();
    ProgressMarker(const ProgressMarker&) = delete;
    ProgressMarker& operator=(const ProgressMarker&) = delete;

    // The marker of the current folder holds the text (it is made when missing); false when it
    // cannot be written.
    bool Write(std::string_view text);
    // Before a walk: the file kept open is let go when "Progress" is another file by now (replaced
    // whole by someone else), or changed in length, so the walk writes the one that is there.
    void Check();

    static constexpr const char* kFileName = "Progress";

private:
    bool Open();
    void Close();

    int m_fd { -1 };
    std::size_t m_length { 0 }; // of the file as last written
    std::string m_folder; // the current folder the open marker belongs to
};

} // namespace fslib
