#pragma once

// One entry of the clipboard pane: the icon and name of a path on the copy or the move clipboard,
// answering the pane's events with the clipboard's operations. The entry is looked up again by
// key at every event, so one taken off meanwhile draws nothing and does nothing.

#include "korrel/display/DisplayElement.h"

#include "fslib/Forward.h"

#include "platform/core/CString.h"

namespace korrel {

class CPinboardView;

class ClipboardDisplayElement : public CDisplayElement {
public:
    ClipboardDisplayElement(CPinboardView* pane, int x, int y, CFileElement& entry);

    int OnEvent(DisplayEvent& event) override;
    void DrawItem(int mode, CDC* dc, const RECT* clip) override;
    bool HitTest(UINT keyFlags, int x, int y) override { return Contains(x, y); }
    int IsSelected() override { return m_selected; }
    ULONGLONG GetSize() override;
    CFileElement* GetFileElement() override { return Live(); }
    bool OnClick() override;

    LONG Key() const { return m_key; }
    bool IsDeadLink() const { return m_deadLink; }

    // What the entry shows: a drive root whole, else the last part of the path.
    static CString ShownName(const CString& path);

private:
    CFileElement* Live() const;
    // The entry's file in the drives tree, or none.
    CFileElement* FileInTree() const;
    int DoCommand(CFileElement& entry, int code);
    int TakeOff();

    LONG m_key;
    FileSystemRoot* m_root;
    CPinboardView* m_pane;
    int m_selected { 0 };
    int m_textHeight { 0 };
    bool m_deadLink { false };
};

} // namespace korrel
