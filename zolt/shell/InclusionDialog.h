#pragma once

// The inclusion dialog: which file types the building shows. Above, every type the registry
// knows with a check box telling whether the filter takes it; below, the filter's own list.
// Ticking a type above adds it below, unticking (above or below) removes it. The column headers
// sort either list; the arrows beside each list scroll it by a row or by a pixel while held. OK
// writes the lower list into the file-system root's filter and answers the owner with message 10
// (CMDMSG_DLG_INCLUSION) and 83; Cancel answers 84 and leaves the filter alone. Nothing reaches
// the filter before OK.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include <string>
#include <vector>

class CFileFilter;
class rtzySprite;
class zoltDIB;
class zoltSpriteButton;

struct zoltInclusionEntry {
    bool included = false;
    std::string extension; // as read: ".txt", ".TXT"
    std::string description;
};

class zoltInclusionDialog : public zoltControl {
public:
    // Rows areas and arrows, from the dialog's corner, both ends included.
    static constexpr int kRowsLeft = 7;
    static constexpr int kRowsRight = 282;
    static constexpr int kUpperTop = 64;
    static constexpr int kUpperBottom = 161;
    static constexpr int kLowerTop = 204;
    static constexpr int kLowerBottom = 281;
    static constexpr int kArrowsLeft = 284;
    static constexpr int kArrowsRight = 295;

    zoltInclusionDialog();
    ~zoltInclusionDialog() override;

    // 1 when built; 0 when "DialogInclusionBack.bmp" or the DIB "DialogInclusionCheck.bmp" is
    // missing; such a dialog answers Cancel at its first tick, so its opener is not left
    // waiting. The filter is the file-system root's (TheDatabaseManager()); without a root both
    // lists are empty and OK changes nothing.
    int Create(zoltMessageTarget* owner, int x, int y);

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    // The scroll arrows, polled every pass while the button is held; never takes the event.
    bool LButtonDown(int x, int y, int originX, int originY) override;
    void OnLButtonUp(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override;

    const std::vector<zoltInclusionEntry>& AllTypes() const { return m_all; }
    const std::vector<zoltInclusionEntry>& IncludedTypes() const { return m_included; }
    int UpperScroll() const { return m_upperScroll; }
    int LowerScroll() const { return m_lowerScroll; }
    int RowHeight() const { return m_rowHeight; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    // The button sending that data word, or none.
    zoltSpriteButton* Button(int data) const;

private:
    CFileFilter* Filter() const;
    void LoadLists();
    void ClickUpper(int x, int y);
    void ClickLower(int x, int y);
    void Sort(int data);
    void DrawList(HDC dc, const std::vector<zoltInclusionEntry>& list, int scroll, int top, int bottom);

    zoltMessageTarget* m_owner = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_upperScroll = 0;
    int m_lowerScroll = 0;
    rtzySprite* m_background = nullptr;
    zoltDIB* m_check = nullptr;
    int m_rowHeight = 0;
    int m_checkWidth = 0;
    zoltObList m_buttons;
    std::vector<zoltInclusionEntry> m_all;
    std::vector<zoltInclusionEntry> m_included;
    // A type was ticked or unticked since the lists were read.
    bool m_changed = false;
    bool m_answerUnbuilt = false;
};
