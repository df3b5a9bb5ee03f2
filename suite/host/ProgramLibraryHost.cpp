/*
 * Implements the shared host. The constructor swaps the shell extractor in, remembering the one it
 * replaced, and the destructor swaps it back; held items come from SuiteHeldItems.
 */
#include "suite/host/ProgramLibraryHost.h"

#include "suite/host/HeldItems.h"

#include "platform/gdi/Images.h"
#include "platform/shell/FileIcons.h"
#include "platform/ui/Resources.h"

namespace suite {

namespace {

constexpr int kHostIconSize = 32;

} // namespace

ProgramLibraryHost::ProgramLibraryHost()
{
    // Taken before installing ours, so the destructor can restore it.
    m_previousIcons = TheFileAssociation().GetExtractor();
    TheFileAssociation().SetExtractor(&m_icons);
}

ProgramLibraryHost::~ProgramLibraryHost()
{
    // The cache's icons are destroyed through the extractor that made them, before it goes.
    if (TheFileAssociation().GetExtractor() == &m_icons)
        TheFileAssociation().SetExtractor(m_previousIcons);
}

std::uintptr_t ProgramLibraryHost::LoadHostIcon(int resourceId)
{
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCEA(resourceId));
    // An id with no icon gets a 32-pixel shell folder icon instead.
    if (icon == nullptr)
        icon = shell::CreateFileIcon(shell::IconKind::Folder, kHostIconSize, false);
    return reinterpret_cast<std::uintptr_t>(icon);
}

void ProgramLibraryHost::DestroyHostIcon(std::uintptr_t icon)
{
    // 0 stands for no icon and is skipped.
    if (icon != 0)
        DestroyIcon(reinterpret_cast<HICON>(icon));
}

std::vector<fslib::HeldItem> ProgramLibraryHost::HeldBySuite()
{
    return SuiteHeldItems();
}

} // namespace suite
