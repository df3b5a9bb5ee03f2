#pragma once
// The class library's document/view half: a document holds the data and tells its views through
// hints (UpdateAllViews), views draw it (OnDraw) and take commands before the document does, and
// a document template makes the document, its frame and its first view together.

#include "platform/ui/afx/AfxWin.h"

#include <vector>

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR path, BOOL addToRecent = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& Views() const { return m_views; }
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;
    // Every view but `sender` gets OnUpdate(sender, hint, hintObject).
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() { }
    virtual BOOL SaveModified() { return TRUE; }
    virtual BOOL CanCloseFrame(CFrameWnd*) { return SaveModified(); }
    BOOL OnCmdMsg(UINT id, int code, void* extra = nullptr, AFX_CMDHANDLERINFO* handlerInfo = nullptr) override;

    BOOL m_bAutoDelete { TRUE };

protected:
    virtual void OnChangedViewList();

private:
    friend class CDocTemplate;
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate { nullptr };
    std::vector<CView*> m_views;
    BOOL m_bModified { FALSE };
    bool m_closing { false };
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
        void* context = nullptr) override;

    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc, void* printInfo = nullptr);
    virtual void OnInitialUpdate();
    // The document changed: by default the whole view is painted again.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);
    BOOL OnCmdMsg(UINT id, int code, void* extra = nullptr, AFX_CMDHANDLERINFO* handlerInfo = nullptr) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnPaint();
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument { nullptr };
    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
};

// A view larger than its window: scroll sizes in logical units (MM_TEXT: pixels), its own bars,
// drawing with the scroll position taken off by OnPrepareDC.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;
    // A page and a line of 0 mean a tenth of the whole and a tenth of a page.
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT position);
    CSize GetTotalSize() const { return CSize(m_totalLog); }
    void OnPrepareDC(CDC* dc, void* printInfo = nullptr) override;
    // Scrolls by a bar's code; FALSE when nothing moved.
    virtual BOOL OnScroll(int bar, UINT code, UINT thumb);

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void UpdateBars();
    DECLARE_MESSAGE_MAP()

    int m_nMapMode { MM_TEXT };
    SIZE m_totalLog { 0, 0 };
    SIZE m_pageDev { 0, 0 };
    SIZE m_lineDev { 0, 0 };

private:
    void ScrollWindow(int dx, int dy);
    bool m_inUpdateBars { false };
};

// Makes documents of one kind with their frames and views. The resource id names the frame's
// menu, accelerators and icon, and a string "window title\ndocument name\nnew file name\n...".
class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName };
    BOOL GetDocString(CString& text, DocStringIndex index) const;
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
    virtual void AddDocument(CDocument* document);
    virtual void RemoveDocument(CDocument* document);
    virtual void SetDefaultTitle(CDocument* document);
    UINT GetResourceId() const { return m_nIDResource; }

protected:
    CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
};

// One document at a time: a second File New empties the document in the same frame.
class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
    ~CSingleDocTemplate() override;
    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    void SetContainerInfo(UINT) { }
    CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }

private:
    CDocument* m_pOnlyDoc { nullptr };
};
