#pragma once

// Reading a drive's folders as the program reads a folder at its first opening, for the
// benchmarks that read a whole home.

#include <cstddef>

class CFileElement;

namespace bench {

enum class ReadAgain { No,
    Yes };

// Every folder under the drive read; the elements met. With ReadAgain::Yes a folder read already
// is read anew, so what an earlier read left out (at another user level) shows.
std::size_t ReadEveryFolder(CFileElement* drive, ReadAgain again = ReadAgain::No);

// Every folder of drive D: read into the named database at the level that shows hidden entries too
// (the dot-folders), and saved as the tree goes: the elements the tree holds, 0 when it does not
// load. The staged suite's environment must be set first.
std::size_t ReadHomeIntoDatabase(const char* databaseName);

} // namespace bench
