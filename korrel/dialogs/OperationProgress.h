#pragma once

// The progress of the file operations (template 1020): one window for the whole program, made
// hidden and modeless by the main frame, asked for by the panes around an operation and told by
// the library of each item ("Deleting" and the item's name) and of each item done. It shows from
// the first item on: the questions and refusals that come before the work have no empty window
// behind them. Its bar counts the items done, never one only tried, and is never full while an
// item is under way; a failure told leaves no window behind its message.

#include "platform/ui/afx/AfxDialog.h"

#include "fslib/host/HostServices.h"

namespace korrel {

inline constexpr UINT kOperationProgressTemplate = 1020;
inline constexpr int kOperationProgressLine = 1096;
inline constexpr int kOperationProgressBar = 1095;

class AnimatedProgressDialog : public CDialog {
public:
    AnimatedProgressDialog() = default;

protected:
    // Its Cancel stays hidden: a file operation is not stopped from here.
    BOOL OnInitDialog() override;
};

class OperationProgress : public CDialogConfirmProgressInt {
public:
    explicit OperationProgress(CWnd* parent = nullptr);
    ~OperationProgress() override;

    // Makes the hidden window, owned by `owner` (the main frame); false when it cannot be made.
    bool CreateWindowFor(CWnd* owner);
    void DestroyWindow();
    AnimatedProgressDialog& Dialog() { return *m_dialog; }

    // The caption and the line become "<first>" and "<first> <second>"; a bar that the items
    // done have filled grows by one for this item. The window asked for shows now.
    void Increment(const CString& first, const CString& second) override;
    // The bar steps once.
    void ItemDone() override;
    // The bar runs from 0 to `range`, stands at `position` and steps by 1.
    void SetProgress(int range, int position) override;
    // A hidden window asked to show waits for the operation's first item; SW_HIDE hides it and
    // takes back a show still waiting.
    void ShowWindow(int showCommand) override;
    // A shown window hides and shows again with the next item (a Retry), unless the operation
    // ends first.
    void StepAside() override;

private:
    CDialog* Window() const { return m_dialog->m_hWnd != nullptr ? m_dialog.get() : nullptr; }

    std::unique_ptr<AnimatedProgressDialog> m_dialog;
    int m_showAsked { SW_HIDE }; // the show waiting for the first item
};

} // namespace korrel
