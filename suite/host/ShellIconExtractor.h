#pragma once

// The file-system library's icon extractor over the shell's file icons by type (document, text,
// picture, web page, program, folder, drive; a shortcut with its arrow). Each icon is new and
// destroyed through the extractor.

#include "fslib/PlatformTypes.h"

#include "fslib/types/FileAssociation.h"

namespace suite {

class ShellIconExtractor : public fslib::IconExtractor {
public:
    // 16 pixels square; none for a path that is not there.
    fslib::IconHandle ExtractSmall(const CString& path) override;
    // 32 pixels square; none for a path that is not there.
    fslib::IconHandle ExtractAssociated(const CString& path) override;
    // The icon of the path's kind, the size asked, the disk not looked at.
    fslib::IconHandle ExtractByKind(const CString& path, bool folder, bool small) override;
    void Destroy(fslib::IconHandle icon) override;
};

} // namespace suite
