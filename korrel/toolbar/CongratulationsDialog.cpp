#include "korrel/toolbar/CongratulationsDialog.h"

#include "platform/ui/Sound.h"

namespace korrel {

namespace {

constexpr UINT kCongratulationsTemplate = 296;
constexpr WORD kApplauseWave = 298;

} // namespace

CongratulationsDialog::CongratulationsDialog(CWnd* parent)
    : CDialog(kCongratulationsTemplate, parent)
{
}

BOOL CongratulationsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog does not wait for the sound: it plays on the mixer's own thread.
    ::PlaySound(MAKEINTRESOURCEA(kApplauseWave), nullptr, SND_RESOURCE | SND_ASYNC);
    return TRUE;
}

} // namespace korrel
