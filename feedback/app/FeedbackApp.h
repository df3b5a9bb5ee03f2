#pragma once
// The Feedback program: its one dialog, run modally as the main window; the program ends when the
// dialog closes.

#include "feedback/app/FeedbackDlg.h"

#include "platform/ui/afx/AfxWin.h"

class CFeedbackApp : public CWinApp {
public:
    CFeedbackApp();
    BOOL InitInstance() override;
};
