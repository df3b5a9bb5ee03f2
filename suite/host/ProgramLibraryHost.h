#pragma once

// The answers every program of the suite gives the file-system library alike; a program derives
// from it and overrides only what differs (the browser answers confirmations and shows a long
// job's progress; the preview generator takes these as they are). Confirmations are not asked
// (0), message boxes answer no, protected folders are refused, progress is silent and never
// cancelled, a folder is emptied on disk keeping "info2" files, trace lines go nowhere, and the
// help object is the programs' reduced one.

#include "fslib/PlatformTypes.h"

#include "suite/host/OVHelp.h"

#include "fslib/host/HostServices.h"

#include <memory>

namespace suite {

class ProgramLibraryHost : public fslib::SilentLibraryHost {
public:
    COVHelp& Help() override { return *m_help; }

private:
    std::unique_ptr<COVHelp> m_help { std::make_unique<COVHelp>() };
};

} // namespace suite
