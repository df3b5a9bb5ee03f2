#pragma once

// The walk-through: a small LCD panel that slides down into the top right corner and shows the
// numbered steps of one tip. While it is open the main object sends every tip request here
// (TakingTips); its close button slides it away and hands the tip back to the help box with
// message 80. Two buttons scroll the text 116 pixels at a time, 4 pixels a frame.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include <memory>

class rtzyDirectDrawSurface4;
class rtzySprite;
class zoltSpriteButton;

class zoltWalkThrough : public zoltControl {
public:
    static constexpr int kTextHeight = 800;
    static constexpr int kWrapWidth = 145;
    static constexpr int kLineHeight = 10;
    static constexpr int kBlankWidth = 4;
    static constexpr int kWindowRows = 159;
    static constexpr int kScrollSteps = 29;
    static constexpr int kScrollStep = 4;
    static constexpr int kSlideStep = 8;
    static constexpr int kShownY = 10;

    zoltWalkThrough();
    ~zoltWalkThrough() override;

    // 1; 0 without "walk_lcd.bmp" in the resources' sprites. The panel waits above the screen.
    int Create(zoltMessageTarget* owner);
    // Shows the tip's steps and slides the panel down; tips are taken from now on.
    void Start(int tip);
    // Lays out the steps of a tip (0-85; other ids are ignored) from the top.
    void SetTip(int tip);
    // Takes no more tips and slides the panel up; its text goes once it is out of view.
    void Hide();

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;

    // Whether the main object routes tip requests here.
    bool TakingTips() const { return m_takingTips; }
    bool Shown() const { return m_shown; }
    int Tip() const { return m_tip; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int ScrollPosition() const { return m_scroll; }
    bool Scrolling() const { return m_scrollStepsLeft > 0; }
    // The top of the text's last line.
    int LastLineY() const { return m_lastLineY; }
    rtzyDirectDrawSurface4* TextPicture() const { return m_textPicture.get(); }
    zoltSpriteButton* Button(int data) const;

private:
    void MakeTextPicture();
    void StartScroll(int step);

    zoltMessageTarget* m_owner = nullptr;
    rtzySprite* m_panel = nullptr;
    std::unique_ptr<rtzyDirectDrawSurface4> m_textPicture;
    zoltObList m_buttons;
    zoltSpriteButton* m_closeButton = nullptr;
    int m_tip = 0;
    bool m_shown = false;
    bool m_takingTips = false;
    int m_x = 0;
    int m_y = 0;
    int m_targetY = 0;
    int m_stepY = 0;
    int m_lastLineY = 0;
    int m_scroll = 0;
    int m_scrollStepsLeft = 0;
    int m_scrollStep = 0;
};
