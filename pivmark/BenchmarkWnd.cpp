#include "pivmark/BenchmarkWnd.h"

#include "pivmark/BenchmarkLog.h"
#include "pivmark/ResultChoice.h"
#include "pivmark/TestList.h"

#include "platform/display/Input.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Time.h"

#include <algorithm>

namespace {

constexpr DWORD kWarmUpMs = 2000;
constexpr DWORD kFirstDrawMs = 25;
constexpr DWORD kTurnDelayMs = 1000;
constexpr double kFullTurn = 6.2831853;

// A key or mouse button that is down, or went down since the last poll: a tap shorter than a
// frame is a key all the same. Every key is read, so the poll also clears what it saw.
bool AnyKeyPressed()
{
    bool pressed = false;
    for (int key = 0; key < 256; ++key)
        if (GetAsyncKeyState(key) & 0x8001)
            pressed = true;
    return pressed;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CBenchmarkWnd, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()
// clang-format on

CBenchmarkWnd::CBenchmarkWnd(std::unique_ptr<BenchmarkDevices> devices, std::unique_ptr<BenchmarkScene> scene)
    : m_devices(std::move(devices))
    , m_scene(std::move(scene))
{
    m_tests = BuildTestList(*m_devices, m_candidates);
}

CBenchmarkWnd::~CBenchmarkWnd()
{
    // A run cut short by the host gives the display back before the window goes.
    if (!m_done) {
        m_scene->RestoreDisplay();
        m_scene->ReleaseAll();
    }
    if (m_hWnd != nullptr)
        DestroyWindow();
}

bool CBenchmarkWnd::CreateBenchmarkWindow()
{
    CWinApp* app = AfxGetApp();
    HICON icon = app != nullptr ? app->LoadIcon(kIconId) : nullptr;
    LPCSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr,
        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), icon);
    if (!CreateEx(0, className, kTitle, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU, 0, 0, 2, 2, nullptr, nullptr))
        return false;
    UpdateWindow();
    return true;
}

bool CBenchmarkWnd::SetUpCurrent()
{
    BenchmarkLog("\r\nInitialising %d %d %dx%d", m_current.dd, m_current.d3d, m_current.width, m_current.height);
    // Dithering follows the device alike for every test: on except on the first display device.
    const TestSettings settings { m_current.dd, m_current.d3d, m_current.width, m_current.height, m_current.bpp,
        (m_current.flags & kBenchmarkFiltering) != 0, m_current.dd != 0 };
    return m_scene->SetUp(m_hWnd, settings);
}

bool CBenchmarkWnd::StartAll()
{
    m_autoMode = true;
    m_stoppedByKey = false;
    m_setUpFailed = false;
    m_currentOwnRecord = false;
    m_position = 0;
    if (m_tests.empty())
        return false;
    m_current = m_tests.front();
    return BeginCurrentTest();
}

bool CBenchmarkWnd::StartMode(int dd, int d3d, int width, int height, int bpp, bool bilinear)
{
    m_autoMode = false;
    m_stoppedByKey = false;
    m_setUpFailed = false;
    if (m_tests.empty())
        return false;
    const int filtering = bilinear ? kBenchmarkFiltering : 0;
    const auto match = std::find_if(m_tests.begin(), m_tests.end(), [&](const BenchmarkConfig& t) {
        return t.dd == dd && t.d3d == d3d && t.width == width && t.height == height && t.bpp == bpp
            && (t.flags & kBenchmarkFiltering) == filtering;
    });
    m_currentOwnRecord = match == m_tests.end();
    m_position = m_currentOwnRecord ? m_tests.size() - 1 : std::size_t(match - m_tests.begin());
    if (m_currentOwnRecord)
        m_current = BenchmarkConfig { dd, d3d, filtering, width, height, bpp, 0.0 };
    else
        m_current = *match;
    return BeginCurrentTest();
}

// Sets the current test up and shows it; a set-up that fails gives the display back at once.
bool CBenchmarkWnd::BeginCurrentTest()
{
    if (!SetUpCurrent()) {
        m_setUpFailed = true;
        m_scene->RestoreDisplay();
        m_scene->ReleaseAll();
        return false;
    }
    ShowWindow(SW_SHOW);
    // The click or key that started the test is not one that stops it.
    AnyKeyPressed();
    m_done = false;
    m_testStart = timeGetTime();
    StartTiming();
    return true;
}

void CBenchmarkWnd::OnClose()
{
    if (!m_done) {
        StopTest();
        return;
    }
    CWnd::OnClose();
}

void CBenchmarkWnd::StartTiming()
{
    m_timingStart = timeGetTime();
    m_turnAngle = 0.0;
    m_frameCount = 0;
}

double CBenchmarkWnd::AverageFps() const
{
    const DWORD elapsed = timeGetTime() - m_timingStart;
    if (elapsed == 0)
        return 0.0;
    return std::min(m_frameCount * 1000.0 / elapsed, kBenchmarkFpsCap);
}

void CBenchmarkWnd::EndRun()
{
    m_scene->RestoreDisplay();
    m_scene->ReleaseAll();
    m_done = true;
    ShowWindow(SW_HIDE);
    PostMessage(WM_CLOSE);
}

bool CBenchmarkWnd::IdleStep()
{
    if (m_done)
        return true;
    if (m_stoppedByKey) {
        if (!m_autoMode)
            m_current.fps = AverageFps();
        EndRun();
        return true;
    }
    const DWORD now = timeGetTime();
    if (now - m_testStart < kWarmUpMs)
        StartTiming();
    if (m_autoMode && m_turnAngle > kFullTurn) {
        m_current.fps = AverageFps();
        m_tests[m_position].fps = m_current.fps;
        if (m_position + 1 < m_tests.size()) {
            m_current = m_tests[++m_position];
            m_scene->RestoreDisplay();
            m_scene->ReleaseAll();
            // A test that cannot be set up ends the run: the rates measured so far are not the
            // whole comparison, so the run answers nothing.
            if (!SetUpCurrent()) {
                m_setUpFailed = true;
                EndRun();
                return true;
            }
            StartTiming();
        } else {
            EndRun();
        }
        m_testStart = timeGetTime();
    }
    if (!m_done)
        RenderFrame();
    return m_done;
}

void CBenchmarkWnd::RenderFrame()
{
    const DWORD now = timeGetTime();
    if (now - m_testStart < kFirstDrawMs)
        return;
    m_sampler.Frame(now);
    if (AnyKeyPressed())
        m_stoppedByKey = true;
    const double step = now - m_timingStart > kTurnDelayMs ? m_sampler.TurnStep() : 0.0;
    const FrameOverlays overlays { m_sampler.Sample(), m_sampler.GaugeFrame(), m_current.width, m_current.height,
        m_current.bpp, (m_current.flags & kBenchmarkFiltering) != 0, !m_autoMode };
    m_scene->RenderFrame(step, overlays);
    m_turnAngle += step;
    ++m_frameCount;
}

std::optional<BenchmarkConfig> CBenchmarkWnd::GetResult() const
{
    if (m_setUpFailed)
        return std::nullopt;
    if (m_autoMode && m_stoppedByKey)
        return std::nullopt;
    if (!m_autoMode)
        return m_tests.empty() ? std::nullopt : std::optional(m_current);
    return ChooseBestTest(m_tests);
}
