// Document templates and the application's document calls: the shell command of the command
// line, File New, the recent-file list read from the profile.

#include "platform/ui/afx/AfxDocView.h"

#include "platform/ui/Resources.h"

#include <string>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId)
    , m_pDocClass(documentClass)
    , m_pFrameClass(frameClass)
    , m_pViewClass(viewClass)
{
}

// The resource string for m_nIDResource holds fields separated by newlines, and the field at index
// is found by skipping index newlines. For "Title\nDoc\nName" and index 2, the loop finds the
// newlines at 5 and 9, start becomes 10, and text is "Name". It returns FALSE when the resource is
// missing, has fewer fields than index, or the field is empty; text is cleared first, so a failure
// leaves it empty.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text = "";
    const std::string* full = ui::FindString(m_nIDResource);
    if (full == nullptr)
        return FALSE;
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = full->find('\n', start);
        if (start == std::string::npos)
            return FALSE;
        ++start;
    }
    // For the last field find gives npos, and npos minus start used as the length takes the rest
    // of the string.
    text = full->substr(start, full->find('\n', start) - start);
    return !text.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // The result is null when there is no document class or when the created object is not a
    // CDocument; only a real document is linked to this template.
    auto* document = m_pDocClass != nullptr ? dynamic_cast<CDocument*>(m_pDocClass->CreateObject()) : nullptr;
    if (document != nullptr)
        AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    // The context carries the document, view class and template through LoadFrame into the frame's
    // OnCreate, where OnCreateClient builds the view and the view's OnCreate attaches itself to
    // the document.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = document;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* frame = m_pFrameClass != nullptr ? dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject()) : nullptr;
    if (frame == nullptr)
        return nullptr;
    // FWS_ADDTOTITLE lets OnUpdateFrameTitle put the document's title before the frame's own
    // title.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window came deleted itself when the window went.
        if (!CWnd::LastCreateMadeWindow())
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible)
{
    frame->InitialUpdateFrame(document, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* document)
{
    // The base template only sets the document's back-pointer and keeps no list of its own.
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    document->m_pDocTemplate = nullptr;
}

void CDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    // The title comes from the fileNewName field of the resource string; "Untitled" is used when
    // that field is missing or empty.
    if (!GetDocString(title, fileNewName))
        title = "Untitled";
    document->SetTitle(title);
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
    const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // RemoveDocument runs before delete so that the document's back-pointer is already null, and
    // the document's destructor does not call back into this template while it is being destroyed.
    if (m_pOnlyDoc != nullptr) {
        CDocument* document = m_pOnlyDoc;
        RemoveDocument(document);
        delete document;
    }
}

void CSingleDocTemplate::AddDocument(CDocument* document)
{
    CDocTemplate::AddDocument(document);
    // Only the latest document is remembered; OpenDocumentFile reuses it instead of making a
    // second one.
    m_pOnlyDoc = document;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document)
{
    CDocTemplate::RemoveDocument(document);
    // The document's destructor also calls this, so the held pointer is cleared only when it names
    // the document being removed.
    if (m_pOnlyDoc == document)
        m_pOnlyDoc = nullptr;
}

// A null path means File New. If the one document already exists, it is reused in its frame;
// otherwise a document and its frame are made first and then filled.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible)
{
    if (m_pOnlyDoc != nullptr) {
        // The one document is emptied and reused in its frame.
        CDocument* document = m_pOnlyDoc;
        // A FALSE answer from SaveModified leaves the current document untouched and opens
        // nothing.
        if (!document->SaveModified())
            return nullptr;
        if (path == nullptr) {
            SetDefaultTitle(document);
            if (!document->OnNewDocument())
                return nullptr;
        } else {
            if (!document->OnOpenDocument(path))
                return nullptr;
            document->SetPathName(path);
        }
        // Every view is told, and the default OnUpdate invalidates each view so it redraws with
        // the new contents.
        document->UpdateAllViews(nullptr);
        return document;
    }
    CDocument* document = CreateNewDocument();
    if (document == nullptr)
        return nullptr;
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE; // the frame must not take it while it is being made
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    // The flag is restored so that, once made, closing the frame's last view deletes the document
    // as usual.
    document->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        // Without a frame no view ever attached, so the document is deleted here; its destructor
        // unlinks it from this template.
        delete document;
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    // The first frame made becomes the main window; ProcessShellCommand's File New case judges
    // success by whether m_pMainWnd is set.
    if (app != nullptr && app->m_pMainWnd == nullptr)
        app->m_pMainWnd = frame;
    bool opened = false;
    if (path == nullptr) {
        SetDefaultTitle(document);
        opened = document->OnNewDocument() != FALSE;
    } else {
        opened = document->OnOpenDocument(path) != FALSE;
        if (opened)
            document->SetPathName(path);
    }
    if (!opened) {
        frame->DestroyWindow(); // the document goes with its last view
        return nullptr;
    }
    // This activates the first view, sends WM_INITIALUPDATE, sets the title and shows the frame if
    // asked.
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

// ---- the application's document calls ----

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL)
{
    // Flags set the shell command and must match exactly, including case, while unknown flags are
    // ignored. The first plain argument becomes the file name, and a second plain argument after
    // /pt becomes the printer name. For example, "/pt a.txt Laser" gives FilePrintTo, file "a.txt"
    // and printer "Laser"; any further arguments are dropped.
    const std::string p = param != nullptr ? param : "";
    if (flag) {
        if (p == "p")
            m_nShellCommand = FilePrint;
        else if (p == "pt")
            m_nShellCommand = FilePrintTo;
        else if (p == "dde")
            m_nShellCommand = FileDDE;
        else if (p == "Embedding" || p == "Automation") {
            // Only one of the two is set, and splash is turned off in both cases; the shell
            // command itself is left as it was.
            m_bRunEmbedded = p == "Embedding";
            m_bRunAutomated = p == "Automation";
            m_bShowSplash = FALSE;
        } else if (p == "Unregister" || p == "unregserver")
            m_nShellCommand = AppUnregister;
        return;
    }
    if (m_strFileName.IsEmpty()) {
        m_strFileName = p;
        // Only FileNew turns into FileOpen, so "/p file" stays FilePrint while still recording the
        // file name.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) {
        m_strPrinterName = p;
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& a = m_arguments[i];
        // A leading '-' or '/' marks a flag and is stripped before parsing; an empty argument
        // counts as a plain one.
        const bool flag = !a.empty() && (a[0] == '-' || a[0] == '/');
        // The third parameter is TRUE only for the last argument.
        info.ParseParam(flag ? a.c_str() + 1 : a.c_str(), flag, i + 1 == m_arguments.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // ID_FILE_NEW is first routed through the command maps, and OnFileNew is called directly
        // only when no handler took it.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    // Print, print-to, DDE and unregister commands are not carried out here and report FALSE.
    default:
        return FALSE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate != nullptr)
        m_templates.push_back(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path)
{
    // Only the first template added is ever used to open files.
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(path);
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles)
{
    m_recentFiles.clear();
    // Keys File1 through FileN are read from the "Recent File List" section; empty entries are
    // skipped, so the list can be shorter than maxRecentFiles, and 0 leaves it empty.
    for (UINT i = 1; i <= maxRecentFiles; ++i) {
        const std::string entry = "File" + std::to_string(i);
        CString name = GetProfileString("Recent File List", entry.c_str());
        if (!name.IsEmpty())
            m_recentFiles.push_back(name);
    }
}

void CWinApp::WinHelp(DWORD, UINT)
{
    // There is no help engine: programs that ask for help get nothing, as with a missing help file.
}

void CWinApp::DeleteTemplates()
{
    // The application owns its templates, and deleting a single-document template also deletes the
    // document it holds.
    for (CDocTemplate* t : m_templates)
        delete t;
    m_templates.clear();
}
