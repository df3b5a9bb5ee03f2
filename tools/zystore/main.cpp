// zystore: builds an artwork store from a folder of BMP, PNG and WAV files.
//   zystore <input folder> <store base>     writes <store base>.zybf and <store base>.idx
#include "rtzy/ZyStoreBuilder.h"

#include "platform/win32/StaleTemporaries.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zystore <input folder> <store base>\n"
                             "  writes <store base>.zybf and <store base>.idx from the folder's BMP, PNG and WAV files\n");
        return 2;
    }
    // A tool writes only what it is asked to: nothing under the user's data root.
    win32::KeepNoTemporaryRecords();
    const auto result = BuildZyStore(argv[1], argv[2]);
    if (!result.ok) {
        std::fprintf(stderr, "zystore: %s\n", result.error.c_str());
        return 1;
    }
    for (const auto& entry : result.entries)
        std::printf("%08x %s %zu%s\n", unsigned(entry.id), entry.recordName.c_str(), entry.payloadSize,
            entry.compressed ? " compressed" : "");
    return 0;
}
