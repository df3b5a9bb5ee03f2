// Writes previews into the thumbnail store of a drive, for the tests that kill a writer at random
// points:
//   write <C: host folder> <first key> <count> <ready file>
// lists and stores keys first .. first + count - 1 (compressed, the pictures of StoreFixture),
// writing <ready file> once the store is open; ends with 0 when all are written.
//   once <C: host folder> <key>
// stores that one key and ends at once, without closing the store (as a writer killed right
// after): 0 stored, 67 refused for want of room, 68 refused otherwise, 66 not opened.
#include "fslib/PlatformTypes.h"

#include "StoreFixture.h"
#include "pixmill/ZyThumbnail.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int StoreOnce(const char* folder, std::uint32_t key)
{
    win32::SetDriveTable({ win32::DriveInfo { 'C', folder, DRIVE_FIXED, "", 0 } });
    if (!SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"))
        return 65;
    // Never closed, so never destroyed: what is on disk is what the one store left.
    auto* store = new ZyThumbnail;
    if (store->Open(suite::kThumbStore.file) != 1)
        return 66;
    BITMAPHANDLE picture = pixmill_test::SeededPicture(key, 64, 64, false);
    auto const dib = pixmill_test::PictureDib(picture);
    if (store->StoreDib(key, pixmill_test::KeyPath(key), pixmill_test::KeyTime(key), dib, 0) == 0)
        std::_Exit(0);
    std::_Exit(store->Trouble() == StoreTrouble::OutOfSpace ? 67 : 68);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "once")
        return StoreOnce(argv[2], std::uint32_t(std::stoul(argv[3])));
    if (argc != 6 || std::string(argv[1]) != "write")
        return 64;
    win32::SetDriveTable({ win32::DriveInfo { 'C', argv[2], DRIVE_FIXED, "", 0 } });
    if (!SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"))
        return 65;
    ZyThumbnail store;
    if (store.Open(suite::kThumbStore.file) != 1)
        return 66;
    store.compression = 1;
    store.colours = 65536;
    if (std::FILE* ready = std::fopen(argv[5], "w"))
        std::fclose(ready);
    std::uint32_t const first = std::uint32_t(std::stoul(argv[3]));
    std::uint32_t const count = std::uint32_t(std::stoul(argv[4]));
    // A count of 0 writes until the process is killed.
    for (std::uint32_t key = first; count == 0 || key < first + count; ++key) {
        BITMAPHANDLE picture = pixmill_test::SeededPicture(key, 64, 64, key % 3 == 0);
        auto const dib = pixmill_test::PictureDib(picture);
        L_FreeBitmap(&picture);
        if (store.StoreDib(key, pixmill_test::KeyPath(key), pixmill_test::KeyTime(key), dib, 0) != 0)
            return 67;
    }
    return 0;
}
