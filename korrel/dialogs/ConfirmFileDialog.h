#pragma once

// The confirmations the file-system library asks before it deletes or replaces something
// (templates 1010 to 1019, one per confirmation type). The question names the items with their
// words capitalised; a file about to be replaced shows both files' icons, dates and sizes.
// Yes answers 5, Yes to All 3, No 6, Cancel and Escape 2.

#include "platform/ui/afx/AfxDialog.h"

#include "fslib/Forward.h"

#include <cstdint>

namespace korrel {

inline constexpr UINT kFirstConfirmTemplate = 1010;
inline constexpr int kConfirmTypes = 10;
inline constexpr int kConfirmYes = 6;
inline constexpr int kConfirmYesToAll = 12807;
inline constexpr int kConfirmNo = 7;
inline constexpr int kConfirmQuestion = 12291;
inline constexpr int kConfirmQuestionAlternate = 12295;
inline constexpr int kConfirmSystemItemQuestion = 12293;
inline constexpr int kReplacedIcon = 12300;
inline constexpr int kIncomingIcon = 12301;
inline constexpr int kReplacedLine = 12302;
inline constexpr int kIncomingLine = 12303;

class ConfirmFileDialog : public CDialog {
public:
    // The names and elements as the library gives them; the elements may be null.
    ConfirmFileDialog(int type, const char* firstName, const char* secondName, CFileElement* firstElement,
        CFileElement* secondElement, CWnd* parent = nullptr);
    ~ConfirmFileDialog() override;

    // The confirmation types that have a dialog (1 to 10).
    static bool HasDialog(int type) { return type >= 1 && type <= kConfirmTypes; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnYes();
    void OnYesToAll();
    void OnNo();
    DECLARE_MESSAGE_MAP()

private:
    void FillQuestion();
    void ShowReplacedItems();
    void SayFolderInTheWay();
    void SayFolderComing();
    void ShowItem(int iconControl, int lineControl, const CString& name, CFileElement* element);

    int m_type;
    CString m_firstName;
    CString m_secondName;
    bool m_hasSecondName;
    CFileElement* m_firstElement;
    CFileElement* m_secondElement;
    // The system's icons this dialog made, and the elements' icons it was lent, by item (incoming
    // first).
    HICON m_icons[2] {};
    std::uintptr_t m_elementIcons[2] {};
};

} // namespace korrel
