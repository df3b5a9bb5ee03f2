#pragma once

// One page of the control panel (a face's front page or its flip page) and its buttons. A panel
// button is a sprite button that always sends the panel command message with its command code;
// a label-only item draws its label and takes no click.

#include "zolt/world/ObList.h"
#include "zolt/world/SpriteButton.h"

class rtzySprite;
class rtzyDirectDrawSurface4;

inline constexpr int kControlPanelButton = 2;

class zoltControlPanelButton : public zoltSpriteButton {
public:
    static constexpr int kColumnStep = 36;
    static constexpr int kRowStep = 19;
    static constexpr int kLabelDrop = 12;

    // Position (17 + 36 * column, 7 + 19 * row) from the panel's corner; a null sheet makes a
    // label-only item.
    zoltControlPanelButton(zoltMessageTarget* panel, int command, int tip, rtzySprite* sheet, int column, int row,
        int normalFrame, int litFrame, int labelFrame, bool delayed);

    bool HitTest(int x, int y, int originX, int originY) override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int, int, int, int, int) override { return false; }
    bool OnMouseMove(int, int) override { return false; }
    bool OnKeyDown(unsigned, unsigned, unsigned) override { return false; }
    bool OnChar(unsigned, unsigned, unsigned) override { return false; }

    // The button at the panel's corner, then its label frame 12 pixels below.
    void DrawWithLabel(rtzyDirectDrawSurface4* surface, int panelX, int panelY, rtzySprite* labels);

    int Command() const { return data; }

    bool hasSprite = false;
    int labelX = 0;
    int labelY = 0;
    int labelFrame = -1;
    int tip = -1;
};

class zoltControlPanelPage : public CObject {
public:
    zoltControlPanelPage(int id, int nextId, int otherId, int face, bool autoFlip, bool lcdPage);
    ~zoltControlPanelPage() override;
    zoltControlPanelPage(const zoltControlPanelPage&) = delete;
    zoltControlPanelPage& operator=(const zoltControlPanelPage&) = delete;

    void UnlightAll();
    // The first button of that command with its state set; null when the page has none.
    zoltControlPanelButton* SetButtonState(int command, bool lit);
    bool IsButtonLit(int command) const;
    zoltControlPanelButton* FindButton(int command) const;

    zoltObList buttons;
    int id;
    int nextId;
    int otherId;
    int face;
    bool autoFlip;
    bool autoFlipDone = false;
    bool lcdPage;
};
