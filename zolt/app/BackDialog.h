#pragma once

// "Back to Quib": the small window that waits in the screen's lower right corner while the 3D
// browser is minimised for a program the user started. Its button shows the pressed picture and
// the dialog ends about a second later, maximising the browser when it has a parent; the browser
// brought back by other means ends it at once, as the button would. Opened while
// the program still runs (the browser waits for it only so long), it shows without taking the user
// from that program, and comes forward once the program ends or the user comes back to the browser.

#include "platform/ui/afx/AfxDialog.h"

class zoltBackDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 198;
    static constexpr UINT kBackgroundBitmap = 199;
    static constexpr UINT kPressedBitmap = 200;
    static constexpr UINT kNormalBitmap = 201;
    static constexpr int kButtonId = 1008;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriod = 100;

    // `runningProgram`: the started program when it still runs (not owned; outlives the dialog).
    explicit zoltBackDialog(CWnd* parent, HANDLE runningProgram = nullptr);

    BOOL OnInitDialog() override;
    int Countdown() const { return m_countdown; }

    // Ends the open back dialog, if any, without bringing the browser back: the program is closing.
    static void EndOpenDialog();

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnBack();
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The browser's window shows again, brought back by something else than the button (a task
    // bar, a click on its icon): the dialog ends as the button ends it.
    bool BrowserCameBack() const;
    void Finish(bool bringBack);
    // Back into the corner of the work area when a window manager put it elsewhere.
    void KeepWithinWorkArea();
    static constexpr int kMostPlacings = 3;

    HBITMAP m_normal { nullptr };
    HBITMAP m_pressed { nullptr };
    int m_countdown { 0 };
    int m_placings { 0 };
    CWnd* m_parent { nullptr };
    HANDLE m_runningProgram { nullptr };
};

// The dialog's template, its pictures (from the generated "<folder>/res/bitmap_<id>.bmp") and the
// program's icon, entered into the program's resource tables.
void zoltAddAppResources(const char* programHostFolder);
