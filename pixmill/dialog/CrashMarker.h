#pragma once

// Reading back the crash marker "Progress": the path of the document a run was previewing when it
// died, as the walk wrote it (the whole file, no line end). A path is read whole however long, up
// to the longest a path of the suite's drives can be; a marker longer than that is no path the
// suite wrote and is told as such, never cut into another file's name.

#include <cstddef>
#include <string>

struct CrashMarkerText {
    std::string path; // empty: no marker, or an empty one
    bool tooLong = false; // `path` then holds its beginning only
};

// Longer than any path of the suite's drives: a host path is at most 4096 bytes, and each
// character a Windows name cannot hold takes three in its Windows form.
inline constexpr std::size_t kCrashMarkerLimit = 3 * 4096;

CrashMarkerText ReadCrashMarker(const char* fileName);
