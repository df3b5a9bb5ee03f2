#pragma once

// The inclusion-list dialog: the system's file types with a box each, and the chosen types that
// the filter of the drives tree becomes on OK. Cancel leaves the filter as it was.

#include "korrel/Forward.h"
#include "korrel/dialogs/FilterChoice.h"

#include "fslib/Forward.h"

#include "platform/ui/afx/AfxCmn.h"
#include "platform/ui/afx/AfxDialog.h"

#include <functional>

namespace korrel {

inline constexpr UINT kFilterTemplate = 152;
inline constexpr UINT kFilterTypeList = 1039;
inline constexpr UINT kFilterChosenList = 1040;
inline constexpr UINT kFilterNewType = 5;
inline constexpr UINT kFilterResetToDefault = 6;
inline constexpr UINT kFilterSelectAll = 1063;

// The help's region of the dialog under a client point, by the dialog's laid-out pixel regions
// (their tops and bottoms moved up by the caption and frame); -1 outside them all.
int FilterHoverRegion(POINT client, int captionAndFrame, int windowRight);

class OmvarFilterDialog : public CDialog {
public:
    OmvarFilterDialog(CFileFilter& filter, CWnd* parent);

    // Asks for a new type (the New File Type dialog by default): false when cancelled.
    using TypeAsker = std::function<bool(CString& type, CString& description)>;
    void SetTypeAsker(TypeAsker asker) { m_askType = std::move(asker); }

    const FilterChoice& Choice() const { return m_choice; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnNewType();
    void OnResetToDefault();
    void OnSelectAll();
    void OnTypeClick(NMHDR* header, LRESULT* result);
    void OnChosenClick(NMHDR* header, LRESULT* result);
    void OnTypeColumn(NMHDR* header, LRESULT* result);
    void OnChosenColumn(NMHDR* header, LRESULT* result);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void ShowRows();
    std::vector<FileTypeRow> Registered();
    static std::set<int> SelectedRows(const CListCtrl& list);
    static int StateBoxRowAt(CListCtrl& list, POINT screen);

    CFileFilter& m_filter;
    FilterChoice m_choice;
    CListCtrl m_types;
    CListCtrl m_chosen;
    CImageList m_states;
    TypeAsker m_askType;
};

// Runs the dialog on the filter with the help's hover paused: true on OK, when the filter was
// rewritten.
bool EditInclusionList(CFileFilter& filter, CWnd* parent);

} // namespace korrel
