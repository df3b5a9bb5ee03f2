#pragma once

// A picture tutorial: a page picture laid over the guidebook background, sliding in 20 pixels a
// tick from one of eight directions to the middle of the screen, paged with Back and Next and
// closed with Done (message 72 to the owner). A tutorial waits hidden while the owner says another
// is on screen (GetState 5). An automatic tutorial (mode 1) leads once into a follow-up page,
// remembered in the configuration record.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include <functional>
#include <memory>

class rtzyDirectDrawSurface4;
class zoltSpriteButton;

class zoltTutorialDialog : public zoltControl {
public:
    static constexpr int kModeChosen = 0; // from the tutorial list
    static constexpr int kModeAutomatic = 1;
    static constexpr int kSlideStep = 20;
    static constexpr int kAskTutorialOnScreen = 5;
    static constexpr const char* kBackground = "mouse_bkgnd.png";
    static constexpr const char* kButtonSheet = "TutorialButtons.bmp";

    zoltTutorialDialog();
    ~zoltTutorialDialog() override;

    // The draw of rand() that chooses the slide; tests give their own before Create.
    void SetRandomSource(std::function<int()> random) { m_random = std::move(random); }

    // 1 when the page picture could be made; 0 leaves a tutorial that draws nothing, takes no
    // click and asks its owner to close it as soon as its turn on screen comes.
    int Create(zoltMessageTarget* owner, int page, int mode);
    // Paints the page over the background and gives it its buttons.
    void ShowPage(int page);

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;

    bool OnScreen() const { return m_onScreen; }
    int Mode() const { return m_mode; }
    int Page() const { return m_page; }
    int PendingPage() const { return m_pendingPage; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int TargetX() const { return m_targetX; }
    int TargetY() const { return m_targetY; }
    int StepX() const { return m_stepX; }
    int StepY() const { return m_stepY; }
    int ScrollType() const { return m_scrollType; }
    rtzyDirectDrawSurface4* PagePicture() const { return m_picture.get(); }
    const zoltObList& Buttons() const { return m_buttons; }
    // The button with that data word, or null.
    zoltSpriteButton* Button(int data) const;

private:
    void Paint(int page);
    void AddButton(int data, int frame, int x);
    // True when Done led on to a follow-up page instead of closing.
    bool FollowUp();

    zoltMessageTarget* m_owner = nullptr;
    std::function<int()> m_random;
    bool m_onScreen = false;
    int m_mode = kModeChosen;
    std::unique_ptr<rtzyDirectDrawSurface4> m_picture;
    int m_x = 0;
    int m_y = 0;
    int m_targetX = 0;
    int m_targetY = 0;
    int m_stepX = 0;
    int m_stepY = 0;
    int m_page = -1;
    int m_pendingPage = -1;
    int m_scrollType = 0;
    bool m_closeSent = false;
    zoltObList m_buttons;
};
