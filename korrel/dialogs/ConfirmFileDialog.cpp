#include "korrel/dialogs/ConfirmFileDialog.h"

#include "korrel/display/ShownName.h"

#include "korrel/dialogs/ConfirmationText.h"

#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"

#include "platform/shell/FileIcons.h"

#include <string>
#include <string_view>

namespace korrel {

BEGIN_MESSAGE_MAP(ConfirmFileDialog, CDialog)
ON_BN_CLICKED(kConfirmYes, OnYes)
ON_BN_CLICKED(kConfirmYesToAll, OnYesToAll)
ON_BN_CLICKED(kConfirmNo, OnNo)
END_MESSAGE_MAP()

ConfirmFileDialog::ConfirmFileDialog(int type, const char* firstName, const char* secondName,
    CFileElement* firstElement, CFileElement* secondElement, CWnd* parent)
    : CDialog(kFirstConfirmTemplate + UINT(type - 1), parent)
    , m_type(type)
    , m_firstName(firstName ? firstName : "")
    , m_secondName(secondName ? secondName : "")
    , m_hasSecondName(secondName != nullptr)
    , m_firstElement(firstElement)
    , m_secondElement(secondElement)
{
}

ConfirmFileDialog::~ConfirmFileDialog()
{
    for (HICON icon : m_icons)
        if (icon != nullptr)
            ::DestroyIcon(icon);
    CFileElement* const elements[2] = { m_firstElement, m_secondElement };
    for (int i = 0; i < 2; ++i)
        if (m_elementIcons[i] != 0)
            elements[i]->ReleaseIcon(m_elementIcons[i]);
}

BOOL ConfirmFileDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The second wording of a question stands where the first does and shows only when asked for.
    for (int alternate : { kConfirmQuestionAlternate, kConfirmSystemItemQuestion })
        if (CWnd* control = GetDlgItem(alternate))
            control->ShowWindow(SW_HIDE);
    using namespace fslib;
    if (m_type == ConfirmFileDelete || m_type == ConfirmFolderDelete || m_type == ConfirmFileReplace
        || m_type == ConfirmFolderReplace)
        FillQuestion();
    if (m_type == ConfirmFileReplace) {
        ShowReplacedItems();
        SayFolderInTheWay();
        SayFolderComing();
    }
    return TRUE;
}

void ConfirmFileDialog::SayFolderInTheWay()
{
    // A file copied or moved onto a folder of its name would send the folder, with all it holds, to
    // the scrapyard: the question says so instead of naming a file there.
    const CString holdings = FolderHoldingsText(m_secondName.c_str());
    if (holdings.IsEmpty())
        return;
    CString question;
    GetDlgItemText(kConfirmQuestion, question);
    std::string text = question.str();
    if (const std::size_t file = text.find("a file named"); file != std::string::npos)
        text.replace(file, 12, "a folder named");
    SetDlgItemText(kConfirmQuestion, text.c_str());
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char line[100] = {};
        ::GetWindowTextA(child, line, sizeof line);
        if (std::string_view(line) == "Would you like to replace the existing file")
            ::SetWindowTextA(child, "Would you like to replace the existing folder");
        else if (std::string_view(line) == "with this one?")
            ::SetWindowTextA(child, "with this file?");
    }
    SetDlgItemText(kReplacedLine, holdings.c_str());
}

void ConfirmFileDialog::SayFolderComing()
{
    // A folder copied or moved onto a file of its name takes the file's place: the question says a
    // folder comes, and what it holds, instead of a file's date and size.
    const CString holdings = FolderHoldingsText(m_firstName.c_str());
    if (holdings.IsEmpty())
        return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char line[100] = {};
        ::GetWindowTextA(child, line, sizeof line);
        if (std::string_view(line) == "with this one?")
            ::SetWindowTextA(child, "with this folder?");
    }
    SetDlgItemText(kIncomingLine, holdings.c_str());
}

void ConfirmFileDialog::FillQuestion()
{
    CString templateText;
    GetDlgItemText(kConfirmQuestion, templateText);
    // A delete's second name is only where the item goes (the scrapyard): the question names the item.
    const bool deleting = m_type == fslib::ConfirmFileDelete || m_type == fslib::ConfirmFolderDelete;
    const bool namesFolder = m_hasSecondName && !deleting;
    const CString filled
        = FillConfirmation(templateText.view(), m_firstName.c_str(), namesFolder ? m_secondName.c_str() : nullptr);
    SetDlgItemText(kConfirmQuestion, ShownName(filled).c_str());
    UpdateData(FALSE);
}

void ConfirmFileDialog::ShowReplacedItems()
{
    ShowItem(kIncomingIcon, kIncomingLine, m_firstName, m_firstElement);
    ShowItem(kReplacedIcon, kReplacedLine, m_secondName, m_secondElement);
}

void ConfirmFileDialog::ShowItem(int iconControl, int lineControl, const CString& name, CFileElement* element)
{
    // The element's own icon, unless it is a drive; else the one the system gives the file.
    const int item = iconControl == kIncomingIcon ? 0 : 1;
    HICON icon = nullptr;
    if (element != nullptr && element->GetKind() != kKindDrive) {
        m_elementIcons[item] = element->GetLargeIcon();
        icon = reinterpret_cast<HICON>(m_elementIcons[item]);
    } else if (!name.IsEmpty()) {
        std::string path = name.str();
        WORD index = 0;
        icon = m_icons[item] = ::ExtractAssociatedIcon(nullptr, path.data(), &index);
    }
    if (icon != nullptr)
        SendDlgItemMessage(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);

    CString line = DiskFileDateAndSize(name.c_str());
    if (element != nullptr)
        line = ElementDateAndSize(element->GetAccessDateText(), element->GetSize());
    if (!line.IsEmpty())
        SetDlgItemText(lineControl, line.c_str());
}

void ConfirmFileDialog::OnYes()
{
    EndDialog(fslib::AnswerYes);
}

void ConfirmFileDialog::OnYesToAll()
{
    EndDialog(fslib::AnswerYesToAll);
}

void ConfirmFileDialog::OnNo()
{
    EndDialog(fslib::AnswerNo);
}

void ConfirmFileDialog::OnCancel()
{
    EndDialog(fslib::AnswerCancel);
}

} // namespace korrel
