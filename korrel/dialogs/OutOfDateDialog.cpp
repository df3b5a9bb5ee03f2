/*
 * Keeps the notice's window exactly as long as the notice object lives: made and shown on
 * construction, destroyed on destruction, and never made again when the first attempt fails.
 */
#include "korrel/dialogs/OutOfDateDialog.h"

namespace korrel {

OutOfDateNotice::OutOfDateNotice()
    : m_dialog(std::make_unique<OutOfDateDialog>())
{
    if (m_dialog->Create(kOutOfDateTemplate, nullptr)) {
        m_dialog->ShowWindow(SW_SHOW);
        m_dialog->SetForegroundWindow();
    }
}

OutOfDateNotice::~OutOfDateNotice()
{
    if (m_dialog->m_hWnd != nullptr)
        m_dialog->DestroyWindow();
}

} // namespace korrel
