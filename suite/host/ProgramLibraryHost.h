#pragma once

// The answers every program of the suite gives the file-system library alike; a program derives
// from it and overrides only what differs (the browser answers confirmations and shows a long
// job's progress; the preview generator takes these as they are). Confirmations are not asked
// (0), message boxes answer no, protected folders are refused, progress is silent and never
// cancelled, a folder is emptied on disk keeping "info2" files, trace lines go nowhere, and the
// help object is the programs' reduced one. Files have the shell's icons by type while the host
// lives, and the folders of virtual and categorised drives the program's icons 156 and 157.

#include "fslib/PlatformTypes.h"

#include "suite/host/OVHelp.h"
#include "suite/host/ShellIconExtractor.h"

#include "fslib/host/HostServices.h"

#include <memory>
#include <vector>

namespace suite {

class ProgramLibraryHost : public fslib::SilentLibraryHost {
public:
    // Installs the shell's icons as the library's icon extractor.
    ProgramLibraryHost();
    // Puts back the extractor it found.
    ~ProgramLibraryHost() override;
    ProgramLibraryHost(const ProgramLibraryHost&) = delete;
    // The help object and the installed icons stay with the host that has them; a program's own
    // answers (a derived host's members) are what an assignment changes.
    ProgramLibraryHost& operator=(const ProgramLibraryHost&) { return *this; }

    ::COVHelp& Help() override { return *m_help; }
    // The program's icon resource of that number; a program without one shows the shell's folder.
    std::uintptr_t LoadHostIcon(int resourceId) override;
    void DestroyHostIcon(std::uintptr_t icon) override;
    // The program's own folder, the other running programs' folders and the shared databases.
    std::vector<fslib::HeldItem> HeldBySuite() override;

private:
    std::unique_ptr<COVHelp> m_help { std::make_unique<COVHelp>() };
    ShellIconExtractor m_icons;
    fslib::IconExtractor* m_previousIcons = nullptr;
};

} // namespace suite
