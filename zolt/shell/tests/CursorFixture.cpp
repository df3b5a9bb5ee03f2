/*
 * Runs the cursor tests against fakes. SetUp puts in a headless display, routes the clock through
 * the fake and sends the debug log to a temporary folder; TearDown undoes the clock and log.
 * MakeSheets and InitCursor give the pointer picture-less sheets to start from, and Tick and
 * RunScript step the clock and the pointer together.
 */
#include "CursorFixture.h"

#include "zolt/common/DebugLog.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Input.h"
#include "platform/win32/Time.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace zolt::test {

bool RectOwner::HitTestControls(int x, int y)
{
    for (const RECT& r : controls) {
        // Right and bottom edges are excluded, so two rectangles that touch never both claim a
        // point.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    }
    return false;
}

void CursorTest::SetUp()
{
    display::Install(std::make_unique<display::HeadlessBackend>());
    SetTimeSource(m_clock.Source());
    std::filesystem::create_directories(m_temp / "log");
    DebugLogFile::Process().SetFolder((m_temp / "log").string());
}

void CursorTest::TearDown()
{
    // The clock is unhooked before the fixture's fake clock is destroyed.
    SetTimeSource(nullptr);
    DebugLogFile::Process().SetFolder({});
}

void CursorTest::MakeSheets(std::string_view leaveOut)
{
    for (const cursor::SheetSpec& spec : cursor::kSheets) {
        if (spec.name == leaveOut)
            continue;
        // Each sheet has only a name, a frame count and a size, with no pixels. The target sheet
        // is 53 square; every other sheet is 40 by 46.
        auto* sprite = new rtzySprite;
        sprite->m_name = std::string(spec.name);
        sprite->m_frameCount = spec.frames;
        const bool target = spec.name == "Target.bmp";
        sprite->m_width = target ? kTargetSide : kFrameWidth;
        sprite->m_frameHeight = target ? kTargetSide : kFrameHeight;
        m_sprites.AddTail(sprite);
    }
}

bool CursorTest::InitCursor()
{
    // Sheets are made only when the list is empty. A test that has already built its own set, for
    // example with one sheet left out, keeps it.
    if (m_sprites.IsEmpty())
        MakeSheets();
    return m_cursor.Init(&m_owner, m_sprites, kScreenWidth, kScreenHeight);
}

void CursorTest::Tick(int passes, unsigned msPerPass)
{
    for (int i = 0; i < passes; ++i) {
        m_clock.Advance(msPerPass);
        m_cursor.Tick();
    }
}

bool CursorTest::RunScript(int limit)
{
    // The loop stops early once the script has ended, after at most `limit` passes.
    for (int i = 0; i < limit && m_cursor.IsScriptRunning(); ++i)
        Tick();
    return !m_cursor.IsScriptRunning();
}

POINT CursorTest::SystemPointer() const
{
    POINT p {};
    GetCursorPos(&p);
    return p;
}

std::string CursorTest::LogText() const
{
    std::ifstream in(m_temp / "log" / "zolt.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace zolt::test
