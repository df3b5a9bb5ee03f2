/*
 * Fills a window's client area with the paper bitmap, tiled by the drawing library's helper.
 */
#include "feedback/app/PaperBackground.h"

#include "fslib/drawing/ResourceBitmap.h"

namespace feedback {

void ErasePaper(CWnd& window, CDC* dc)
{
    RECT client {};
    window.GetClientRect(&client);
    DrawTiledBitmap(dc->GetSafeHdc(), client, kPaperBitmap);
}

} // namespace feedback
