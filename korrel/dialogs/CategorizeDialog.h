#pragma once

// The categorise dialog: how a categorised drive is built. It opens with the answers given last
// (during this run) and keeps the new ones on OK.

#include "korrel/dialogs/CategorizeChoices.h"

#include "platform/ui/afx/AfxDialog.h"

namespace korrel {

inline constexpr UINT kCategorizeTemplate = 154;
inline constexpr UINT kCategorizeFirstFilename = 1044;
inline constexpr UINT kCategorizeFirstType = 1046;
inline constexpr UINT kCategorizeFirstYear = 1047;
inline constexpr UINT kCategorizeFirstMonth = 1051;
inline constexpr UINT kCategorizeFirstWeek = 1052;
inline constexpr UINT kCategorizeFirstNone = 1054;
inline constexpr UINT kCategorizeCdRoms = 1048;
inline constexpr UINT kCategorizeLocal = 1045;
inline constexpr UINT kCategorizeNetwork = 1049;
inline constexpr UINT kCategorizeRemovable = 1050;
inline constexpr UINT kCategorizeDateList = 1059;
inline constexpr UINT kCategorizeThenFilename = 1053;
inline constexpr UINT kCategorizeThenType = 1055;
inline constexpr UINT kCategorizeThenYear = 1056;
inline constexpr UINT kCategorizeThenMonth = 1057;
inline constexpr UINT kCategorizeThenWeek = 1060;
inline constexpr UINT kCategorizeThenNone = 1061;

class CategorizeDialog : public CDialog {
public:
    explicit CategorizeDialog(CWnd* parent);

    // After OK: the categoriser of the answers, or none for a first level of None.
    std::unique_ptr<FileCategoriser> MakeCategoriser() const { return korrel::MakeCategoriser(m_choices); }
    const CategorizeChoices& Choices() const { return m_choices; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnLevelClicked();
    void OnDriveClicked();
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
    void UpdateOk();
    void Enable(UINT id, bool enable);

    CategorizeChoices m_choices;
};

// Runs the dialog with the help's hover paused. On OK `categoriser` is what the answers make
// (none for None, which the callers take as "no categorised drives"); false on Cancel.
bool AskForCategoriser(CWnd* parent, std::unique_ptr<FileCategoriser>& categoriser);

} // namespace korrel
