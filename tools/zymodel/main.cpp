// zymodel: writes a model file from a text description (see rtzy/ZyModelDescription.h).
//   zymodel <description> <model file>
#include "rtzy/ZyModelDescription.h"

#include "platform/win32/StaleTemporaries.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zymodel <description> <model file>\n");
        return 2;
    }
    // A tool writes only what it is asked to: nothing under the user's data root.
    win32::KeepNoTemporaryRecords();
    std::string error;
    if (!WriteModelFromDescription(argv[1], argv[2], error)) {
        std::fprintf(stderr, "zymodel: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
