/*
 * Runs the feedback dialog modally as the main window; returning FALSE then ends the program.
 */
#include "feedback/app/FeedbackApp.h"

CFeedbackApp::CFeedbackApp()
    : CWinApp("Feedback")
{
}

BOOL CFeedbackApp::InitInstance()
{
    Enable3dControls();
    CFeedbackDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
