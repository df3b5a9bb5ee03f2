/*
 * Shows a notice whose background is a bitmap tiled over the client area and whose OK button
 * carries a bitmap. Bitmaps come from a process-wide cache keyed by resource id and guarded by a
 * mutex, so each id is loaded once however many notices open.
 */
#include "korrel/dialogs/NoticeDialogs.h"

#include "platform/gdi/Cdc.h"
#include "platform/ui/Resources.h"

#include <map>
#include <mutex>

namespace korrel {

namespace {

// The notices' pictures, loaded at their first use and kept until the program ends.
HBITMAP KeptNoticePicture(UINT id)
{
    // The lock guards each lookup and insertion in the map.
    static std::mutex mutex;
    // Never destroyed: the pictures outlast every window that shows them.
    static auto* pictures = new std::map<UINT, HBITMAP>;
    std::lock_guard lock(mutex);
    auto found = pictures->find(id);
    if (found == pictures->end())
        found = pictures->emplace(id, ::LoadBitmap(nullptr, MAKEINTRESOURCEA(id))).first;
    return found->second;
}

// Copies the bitmap at its own size from the area's top-left corner until the area is covered; a
// null or empty bitmap draws nothing.
void TileNoticePicture(HDC dc, const RECT& area, HBITMAP picture)
{
    BITMAP size {};
    if (picture == nullptr || ::GetObject(picture, sizeof size, &size) == 0 || size.bmWidth <= 0 || size.bmHeight <= 0)
        return;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, picture);
    for (int y = area.top; y < area.bottom; y += size.bmHeight)
        for (int x = area.left; x < area.right; x += size.bmWidth)
            ::BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

} // namespace

BEGIN_MESSAGE_MAP(PictureNoticeDialog, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

PictureNoticeDialog::PictureNoticeDialog(UINT templateId, UINT backgroundId, CWnd* parent)
    : CDialog(templateId, parent)
    , m_backgroundId(backgroundId)
{
}

BOOL PictureNoticeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(KeptNoticePicture(kNoticeOkPicture)));
    return TRUE;
}

BOOL PictureNoticeDialog::OnEraseBkgnd(CDC* dc)
{
    // Without the background picture the default erasing runs.
    HBITMAP picture = KeptNoticePicture(m_backgroundId);
    if (picture == nullptr)
        return CDialog::OnEraseBkgnd(dc);
    RECT client {};
    GetClientRect(&client);
    TileNoticePicture(dc->GetSafeHdc(), client, picture);
    // TRUE tells the system the background is already erased.
    return TRUE;
}

void PictureNoticeDialog::OnPaint()
{
    // Creating the paint DC validates the update region; nothing more is drawn.
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
}

} // namespace korrel
