#pragma once
// The class library's drag and drop: a data source that caches blocks and runs the drag, the
// data object a drop target reads, and drop targets registered per window.

#include "platform/ui/DragDrop.h"
#include "platform/ui/afx/AfxWin.h"

using CLIPFORMAT = UINT;

class COleDataObject {
public:
    COleDataObject() = default;
    explicit COleDataObject(const ui::DragData* data)
        : m_data(data)
    {
    }
    BOOL IsDataAvailable(CLIPFORMAT format) const { return m_data != nullptr && m_data->Has(format); }
    // A copy of the block (the caller frees it), or null.
    HGLOBAL GetGlobalData(CLIPFORMAT format) const { return m_data != nullptr ? m_data->Get(format) : nullptr; }

private:
    const ui::DragData* m_data { nullptr };
};

class COleDataSource : public CCmdTarget {
public:
    // Takes the block: it is freed here once its bytes are kept.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    void Empty() { m_data.Clear(); }

private:
    ui::DragData m_data;
};

class COleDropTarget : public CCmdTarget, private ui::DropTarget {
public:
    COleDropTarget() = default;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;
    ~COleDropTarget() override { Revoke(); }

    BOOL Register(CWnd* window);
    void Revoke();

    // Points are in the window's client pixels; keys are the MK_ flags held.
    virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keys, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keys, CPoint point);
    virtual void OnDragLeave(CWnd* window);
    virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);

    HWND m_hWnd { nullptr };

private:
    DROPEFFECT DragEnter(HWND window, const ui::DragData& data, DWORD keys, POINT screen) override;
    DROPEFFECT DragOver(HWND window, const ui::DragData& data, DWORD keys, POINT screen) override;
    void DragLeave(HWND window) override;
    DROPEFFECT Drop(HWND window, const ui::DragData& data, DROPEFFECT effect, POINT screen) override;
};
