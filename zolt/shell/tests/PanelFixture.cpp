/*
 * Test helpers that build and drive the control panel. MakePanel registers one painted sheet per
 * entry of a fixed table, skipping the named one, then creates the panel against the fixture's
 * owner and sound recorder. Tick and RunToIdle advance the panel and read its state machine's
 * pending state. During a run, RecordingSounds::FinishOldest delivers the stop notices the panel
 * may be waiting for. Press and ButtonCentre find buttons by command on the current page.
 */
#include "PanelFixture.h"

#include "zolt/shell/ControlPanelTables.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace zolt::test {

// Sounds finish in the order they were played. The entry is copied and erased before the notice
// goes out, so an owner that plays again from its handler appends to a list that no longer holds
// the finished sound.
bool RecordingSounds::FinishOldest()
{
    if (playing.empty())
        return false;
    Playing sound = playing.front();
    playing.erase(playing.begin());
    sound.owner->MessagePump(CMDMSG_SOUND_STOPPED, sound.data, nullptr);
    return true;
}

PanelTest::PanelTest() = default;

PanelTest::~PanelTest() = default;

namespace {

// Frames of a sheet told apart by a bar whose length grows with the frame number.
FramePainter Bars(COLORREF colour)
{
    // The bar runs from x+2 to x+4+3*frame and is 3 rows high. Frame 0 is 2 pixels long and frame
    // 5 is 17, so frames can be told apart by pixels. A brush is made and deleted for each frame.
    return [colour](HDC dc, int frame, const RECT& area) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT bar { area.left + 2, area.top + 2, area.left + 4 + 3 * frame, area.top + 5 };
        FillRect(dc, &bar, brush);
        DeleteObject(brush);
    };
}

}

bool PanelTest::MakePanel(const std::string& without, zoltControlPanelChildren children)
{
    struct Sheet {
        const char* name;
        int width;
        int height;
        int frames;
        std::uint32_t fill;
    };
    static constexpr Sheet kSheets[] {
        { "lcd_slide.bmp", 58, 64, 8, 0x203040 },
        { "panel_interior_cover.bmp", 236, 88, 8, 0x0000FF },
        { "flip-up.bmp", 308, 187, 8, 0x0000FF },
        { "panel_exterior_cover.bmp", 236, 88, 8, 0x0000FF },
        { "Panels.bmp", 236, 88, 2, 0x606870 },
        { "Carousel.bmp", 246, 105, 8, 0x0000FF },
        { "labels_menu.bmp", 58, 9, 10, 0x303030 },
        { "labels_menu_inv.bmp", 58, 9, 10, 0xE0A020 },
        { "Buttons.bmp", 32, 12, 18, 0x909098 },
        { "labels_button.bmp", 32, 7, 46, 0x202020 },
        { "panpick.bmp", 80, 86, 1, 0x505860 },
    };
    for (const Sheet& sheet : kSheets) {
        // With the default empty `without`, no table name matches, so every sheet is added.
        if (without != sheet.name)
            AddSprite(sheet.name, sheet.width, sheet.height, sheet.frames, sheet.fill, Bars(RGB(250, 250, 250)));
    }
    // Create reports success with 1.
    return m_panel.Create(&m_owner, nullptr, std::move(children), m_sounds) == 1;
}

int PanelTest::Tick()
{
    m_panel.Tick();
    ++m_ticks;
    return static_cast<int>(m_panel.machine.PendingState());
}

std::vector<int> PanelTest::RunToIdle(int noticeEvery, int limit)
{
    // The list starts with the state before any tick and grows only on a change, so the ticks A A
    // B B A give A B A.
    std::vector<int> states { static_cast<int>(m_panel.machine.PendingState()) };
    for (int i = 0; i < limit; ++i) {
        const int state = Tick();
        if (state != states.back())
            states.push_back(state);
        // m_ticks also counts earlier Tick calls, so the notice cadence carries on from them.
        if (noticeEvery > 0 && m_ticks % noticeEvery == 0)
            m_sounds.FinishOldest();
        // Idle means no pending state (-1), nothing queued, no face requested, no wait left, and
        // no auto-flip still owed on the current page. Otherwise the run stops after `limit`
        // ticks.
        if (state == -1 && !m_panel.machine.Queued() && m_panel.machine.requestedFace < 0 && m_panel.machine.WaitTicks() == 0
            && !(m_panel.GetCurrentPage()->autoFlip && !m_panel.GetCurrentPage()->autoFlipDone))
            break;
    }
    return states;
}

void PanelTest::Press(int command)
{
    auto* button = m_panel.GetCurrentPage()->FindButton(command);
    // On failure the assertion returns from Press with the command in the message, and no message
    // is sent.
    ASSERT_NE(button, nullptr) << command;
    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, button);
}

POINT PanelTest::ButtonCentre(int command)
{
    auto* button = m_panel.GetCurrentPage()->FindButton(command);
    // A missing button gives a point far off the panel.
    if (button == nullptr)
        return { -1000, -1000 };
    // 16 and 6 are half of the 32×12 frame of Buttons.bmp in the sheet table.
    return { m_panel.x + button->x + 16, m_panel.y + button->y + 6 };
}

}
