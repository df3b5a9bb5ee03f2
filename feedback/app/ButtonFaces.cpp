/*
 * Holds a button's two bitmap faces. Load fetches any face not yet loaded, Show gives one of them
 * to the button through BM_SETIMAGE, and the destructor frees those that were loaded.
 */
#include "feedback/app/ButtonFaces.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Resources.h"

namespace feedback {

ButtonFaces::ButtonFaces(int buttonId, UINT normalBitmap, UINT pressedBitmap)
    : m_id(buttonId)
    , m_normalId(normalBitmap)
    , m_pressedId(pressedBitmap)
{
}

ButtonFaces::~ButtonFaces()
{
    if (m_normal != nullptr)
        DeleteObject(m_normal);
    if (m_pressed != nullptr)
        DeleteObject(m_pressed);
}

void ButtonFaces::Load()
{
    // Each bitmap loads only while its handle is null, so a second call to Load loads nothing
    // twice.
    if (m_normal == nullptr)
        m_normal = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_normalId));
    if (m_pressed == nullptr)
        m_pressed = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_pressedId));
}

void ButtonFaces::Show(CWnd& dialog, bool pressed) const
{
    // By message on the button's handle: the dialog's item object is no button object.
    dialog.SendDlgItemMessage(
        m_id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pressed ? m_pressed : m_normal));
}

} // namespace feedback
