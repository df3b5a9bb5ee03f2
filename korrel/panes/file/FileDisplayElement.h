#pragma once

// One file of the file pane's room face: its icon on a short branch off the pane's spine, its
// name beside it in its kind's colour. It names its file by key and looks it up at every use, so
// a file gone from the tree meanwhile is simply not there any more.

#include "korrel/display/DisplayElement.h"
#include "korrel/panes/file/RoomLayout.h"

#include "fslib/Forward.h"

#include <string>
#include <vector>

namespace korrel {

class CRoomView;

// The command codes of the pane's kind-11 events.
enum FileCommandCode : int {
    kFileCommandProperties = 1,
    kFileCommandRename = 2,
    kFileCommandShowInPreview = 3,
    kFileCommandCopyToClipboard = 4,
    kFileCommandMoveToClipboard = 5,
    kFileCommandRemeasure = 6,
};

class CFileDisplayElement : public CDisplayElement {
public:
    // In the column starting at `columnOffset` (0 left, the pane's half width right).
    CFileDisplayElement(CRoomView& pane, int top, CFileElement& element, int columnOffset, int half);

    int OnEvent(DisplayEvent& event) override;
    void DrawItem(int mode, CDC* dc, const RECT* clip) override;
    bool HitTest(UINT keyFlags, int x, int y) override { return Contains(x, y); }
    int IsSelected() override { return m_selected ? 1 : 0; }
    ULONGLONG GetSize() override;
    CFileElement* GetFileElement() override;
    bool OnClick() override;

    bool IsRightColumn() const { return m_right; }
    bool IsDeadLink() const { return m_deadLink; }
    const FileElementGeometry& Geometry() const { return m_geometry; }
    // The name as drawn: one line, or two joined by "\n".
    std::string LaidOutName(CDC& dc) const;

    // The dead link's icon and the colour of a selected name (red 0, green 128, blue 255).
    static constexpr int kDeadLinkIcon = 233;
    static constexpr COLORREF kSelectedColour = 0xFF8000;

private:
    int Measure(int& height) const;
    void Remeasure();
    int Command(DisplayEvent& event);
    int CopyToClipboard(int kind);
    // Says which clipboard entries stand for the file and will go with it: their keys.
    std::vector<LONG> CheckClipboards(CFileElement& file);
    void RemoveFromClipboards(const std::vector<LONG>& entries);

    CRoomView& m_pane;
    FileSystemRoot* m_root { nullptr };
    LONG m_key { -1 };
    std::string m_name; // printable
    bool m_right { false };
    bool m_selected { false };
    bool m_deadLink { false };
    int m_textHeight { 0 };
    FileElementGeometry m_geometry;
};

} // namespace korrel
