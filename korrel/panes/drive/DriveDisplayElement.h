#pragma once

// One drive of the drive pane: a storey picture (or a large icon in the list style) and the
// drive's name. It names its drive by key and looks it up on every use, so a drive that has
// left the tree simply stops drawing and answering.

#include "korrel/Forward.h"
#include "korrel/display/DisplayElement.h"

#include "fslib/Forward.h"

#include <cstdint>

namespace korrel {

class DriveDisplayElement : public CDisplayElement {
public:
    // At (x, y) with the pictures of its storey (none in the list style), measured in the pane
    // font in the pane's window.
    DriveDisplayElement(CScrollView& pane, CExplorerDoc& document, int x, int y, MaskedBitmap* normal,
        MaskedBitmap* selected, const CFileElement& drive);
    ~DriveDisplayElement() override;

    int OnEvent(DisplayEvent& event) override;
    void DrawItem(int mode, CDC* dc, const RECT* clip) override;
    bool HitTest(UINT keyFlags, int x, int y) override { return Contains(x, y); }
    int IsSelected() override { return m_selected; }
    CFileElement* GetFileElement() override;
    bool OnClick() override;
    virtual void SetSelected(int flag) { m_selected = flag; }

    LONG Key() const { return m_key; }

private:
    int DeleteDrive(CFileElement& drive);
    int CopyToClipboard(CFileElement& drive);

    CScrollView& m_pane;
    CExplorerDoc& m_document;
    LONG m_key { -1 };
    FileSystemRoot* m_root { nullptr };
    MaskedBitmap* m_normal { nullptr };
    MaskedBitmap* m_selectedPicture { nullptr };
    std::uintptr_t m_icon { 0 };
    int m_selected { 0 };
};

// The commands the drive pane fans out to its drives (kind 11).
inline constexpr int kDriveProperties = 1;
inline constexpr int kDriveMayDelete = 2;
inline constexpr int kDriveDelete = 3;
inline constexpr int kDriveCopyToClipboard = 4;

} // namespace korrel
