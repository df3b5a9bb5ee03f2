#pragma once
// What the two pages share: their place in the container, the paper behind them, their pictures
// drawn see-through, the Post, Email and Fax buttons with their faces, and a send from the answers
// the page has read to the document handed to the desktop.

#include "suite/launch/OpenerWatch.h"
#include "feedback/SendDocument.h"
#include "feedback/app/ButtonFaces.h"

#include "fslib/drawing/MaskedBitmap.h"

#include "platform/ui/afx/AfxDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CPageContainerDlg;

namespace feedback {

using SendServicesFactory = std::function<SendServices(HWND owner)>;

// Posted to a page when the opener of its last document has answered (wParam 1: it failed).
inline constexpr UINT kOpenerAnswered = WM_USER + 0x101;

// A picture of a page (its top-left pixel's colour shows the paper) and where it stands.
struct PagePicture {
    UINT id;
    int x;
    int y;
};

// The send buttons of a page, by id.
struct SendButtons {
    int post;
    int email;
    int fax;
};

} // namespace feedback

class CFeedbackPage : public CDialog {
public:
    void SetSendServices(feedback::SendServicesFactory services) { m_services = std::move(services); }
    // Reads the controls: whether anything has been typed or chosen on the page.
    virtual bool HasAnswers() = 0;

protected:
    CFeedbackPage(CPageContainerDlg* container, feedback::SendButtons buttons);

    // From the page's OnInitDialog: the page laid on the program's dialog lines, its fields
    // without a length limit, its pictures loaded and its send buttons' normal faces.
    void PreparePage(UINT templateId, std::span<const feedback::PagePicture> pictures);
    void DrawPictures(HDC dc);
    // The button's pressed face, the controls read, the send, the normal face again.
    void SendBy(feedback::SendKind kind);
    // The send buttons' handlers (each page maps its own ids to them).
    void OnFax() { SendBy(feedback::SendKind::Fax); }
    void OnEmail() { SendBy(feedback::SendKind::Email); }
    void OnPost() { SendBy(feedback::SendKind::Post); }

    // The first unanswered question, if any, and the document of a send (after the check).
    virtual std::optional<feedback::MissingAnswer> FirstMissingAnswer() const = 0;
    virtual feedback::DocumentRuns DocumentFor(feedback::SendKind kind, const CString& date) = 0;

    CPageContainerDlg& Container() const { return *m_container; }

    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnOpenerAnswered(WPARAM failed, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CPageContainerDlg* m_container;
    const feedback::ButtonFaces& FacesOf(feedback::SendKind kind) const;

    std::vector<feedback::PagePicture> m_places;
    std::vector<std::unique_ptr<MaskedBitmap>> m_pictures;
    feedback::ButtonFaces m_postFaces;
    feedback::ButtonFaces m_emailFaces;
    feedback::ButtonFaces m_faxFaces;
    feedback::SendServicesFactory m_services;
    // Last, so that its waits end before anything they tell goes.
    suite::OpenerWatch m_openers;
};
