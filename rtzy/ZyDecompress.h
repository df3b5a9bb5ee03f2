#pragma once

#include "rtzy/ZyBlock.h"

// Checks a fetched record and inflates its payload when the record is compressed.
// Result 0: the block is now the record (unchanged when stored plain, else a new block of the
// 20 header bytes, zero, followed by the inflated payload). Result 1: the record is malformed
// (too short, wrong magic, sizes that do not fit, or a zlib stream that does not end
// correctly); the block is left as it was.
int ZyDecompressRecord(ZyBlock& block);
