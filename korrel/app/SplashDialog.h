#pragma once

// The start-up splash: a borderless picture with a progress bar and the version, shown while the
// document loads. Before its picture shows it warns of screen settings that make the explorer
// hard to use (too few colours, a small screen, large fonts), each with a scrolling message.

#include "fslib/drawing/MaskedBitmap.h"

#include "platform/ui/afx/AfxControls.h"
#include "platform/ui/afx/AfxDialog.h"

#include <atomic>
#include <functional>
#include <vector>

namespace korrel {

struct ScreenFacts {
    int bitsPerPixel;
    int width;
    int height;
    int pixelsPerInchX;
};

struct DisplayWarning {
    const char* caption;
    const char* text;
};

// The warnings a screen earns, in the order they are shown.
std::vector<DisplayWarning> DisplayWarnings(const ScreenFacts& screen);

inline constexpr UINT kSplashTemplate = 237;
inline constexpr UINT kSplashPicture = 238;
inline constexpr int kSplashProgressControl = 1088;
inline constexpr int kSplashProgressSteps = 20;
// The version line's distance from the client area's bottom edge and left edge.
inline constexpr int kSplashVersionRise = 18;
inline constexpr int kSplashVersionLeft = 5;

class SplashDialog : public CDialog {
public:
    // How a warning is shown; by default a scrolling message, run modally.
    using WarningPresenter = std::function<void(const DisplayWarning&)>;

    SplashDialog() = default;
    ~SplashDialog() override;

    // Makes the modeless splash without a parent, shows it and brings it forward.
    BOOL CreateAndShow(WarningPresenter present = {});
    // Moves the bar on by `steps`, from any thread; nothing once the window has gone.
    void Advance(int steps);
    void Close();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CProgressCtrl m_progress;
    MaskedBitmap m_picture;
    WarningPresenter m_present;
    // The bar's window for other threads; none once it has gone.
    std::atomic<HWND> m_progressWindow { nullptr };
};

} // namespace korrel
