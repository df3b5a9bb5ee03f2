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

} // namespace bench
