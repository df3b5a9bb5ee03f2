#pragma once

// A mascot pointer on synthetic sheets: 29 sprites of the right names and frame counts (40 by 46
// frames, 53 by 53 for the target) without pictures, an owner whose controls are rectangles, the
// millisecond clock on a fake clock, a headless display and the debug log in a temporary folder.

#include "zolt/shell/Cursor.h"
#include "zolt/shell/CursorOwner.h"

#include "rtzy/rtzySprite.h"

#include "testkit/FakeClock.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zolt::test {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kFrameWidth = 40;
inline constexpr int kFrameHeight = 46;
inline constexpr int kTargetSide = 53;

class RectOwner : public zoltCursorOwner {
public:
    bool HitTestControls(int x, int y) override;
    std::vector<RECT> controls;
};

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The 29 sheets, leaving out the one of that name.
    void MakeSheets(std::string_view leaveOut = {});
    bool InitCursor();
    // One main-loop pass: the clock moves on and the pointer ticks.
    void Tick(int passes = 1, unsigned msPerPass = 25);
    // Ticks until the running script has ended (at most `limit` passes); false when it never does.
    bool RunScript(int limit = 1000);
    // Where the display's pointer is (the last SetCursorPos).
    POINT SystemPointer() const;
    std::string LogText() const;

    testkit::TempFolder m_temp { "zoltcursor" };
    testkit::FakeClock m_clock { 1000 };
    rtzySpriteList m_sprites;
    RectOwner m_owner;
    zoltCursor m_cursor;
};

} // namespace zolt::test
