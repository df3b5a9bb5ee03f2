#pragma once

// The help box: a fixed panel at (240, 100) with six tabs (walk-through, the four pages of a tip,
// the glossary index), a scrolling text window and a close box. The text of the current page is
// laid out once into a picture 168 pixels wide and 100 lines high; red link titles open another
// tip or a glossary entry. The walk-through tab hands the tip to the owner with message 81.

#include "zolt/shell/HelpLayout.h"

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "platform/win32/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZyDataStore;
class rtzyDirectDrawSurface4;
class rtzySprite;
class zoltSpriteButton;

// A link of the page shown: the rectangle its title was drawn in, relative to the box's corner
// (text picture position plus 29 across and 150 down), and where it leads.
struct zoltToolTipLink {
    RECT rect {};
    int target = -1;
};

class zoltToolTip : public zoltControl {
public:
    static constexpr int kBoxX = 240;
    static constexpr int kBoxY = 100;
    static constexpr int kTextLeft = 29; // the text window, relative to the box
    static constexpr int kTextTop = 150;
    static constexpr int kTextWidth = 168;
    static constexpr int kTextRows = 157;
    static constexpr int kLineHeight = 12;
    static constexpr int kLines = 100;
    static constexpr int kTextHeight = kLineHeight * kLines;
    static constexpr int kScrollLimit = kTextHeight - kTextRows;

    // Tab buttons' data words.
    static constexpr int kTabWalkThrough = 12;
    static constexpr int kTabPage1 = 13;
    static constexpr int kTabPage4 = 16;
    static constexpr int kTabGlossary = 17;

    zoltToolTip();
    ~zoltToolTip() override;

    // Loads both pictures from the artwork store "Artwork" and makes the tabs; false when the store
    // or a picture is missing. The box stays hidden until a tip is shown.
    bool Create(zoltMessageTarget* owner);
    // The same from a store already open (the caller closes it).
    bool Create(zoltMessageTarget* owner, ZyDataStore& store);

    // 0 for -1. A tip (0-85) shows its first page, or the list of topics for the index and the
    // sections; a glossary entry (500-570) replaces the text only. Other ids are ignored (1).
    int ShowTip(int id);
    // Lights that tab; 13-16 show the current tip's page, 17 the glossary index, any other tab
    // hands the tip to the walk-through and hides the box.
    void ShowPage(int tab);
    // Lays a text out into a new text picture, scrolled to the top.
    void SetText(std::string_view text);

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    // Polled while the button is held: the scroll arrows repeat every pass. True on an arrow.
    bool LButtonDown(int x, int y, int originX, int originY) override;

    bool Visible() const { return m_visible; }
    int CurrentTip() const { return m_currentTip; }
    int Scroll() const { return m_scroll; }
    // The lit tab's data word (0 before any tab was lit).
    int LitTab() const;
    const std::string& Text() const { return m_text; }
    const std::vector<zoltToolTipLink>& Links() const { return m_links; }
    rtzyDirectDrawSurface4* TextPicture() const { return m_textPicture.get(); }

private:
    void ScrollBy(int by);

    zoltMessageTarget* m_owner = nullptr;
    zoltObList m_buttons;
    std::unique_ptr<rtzySprite> m_box;
    std::unique_ptr<rtzySprite> m_tabs;
    std::unique_ptr<rtzyDirectDrawSurface4> m_textPicture;
    std::vector<zoltToolTipLink> m_links;
    std::string m_text;
    bool m_visible = false;
    int m_currentTip = 0;
    int m_scroll = 0;
    int m_blankWidth = 0;
};
