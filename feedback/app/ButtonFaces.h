#pragma once
// A bitmap push button's two faces, normal and pressed, loaded from the program's bitmaps and
// given to the button by its id.

#include "platform/ui/afx/AfxWin.h"

namespace feedback {

class ButtonFaces {
public:
    ButtonFaces(int buttonId, UINT normalBitmap, UINT pressedBitmap);
    ~ButtonFaces();
    ButtonFaces(const ButtonFaces&) = delete;
    ButtonFaces& operator=(const ButtonFaces&) = delete;

    int Id() const { return m_id; }
    void Load();
    void Show(CWnd& dialog, bool pressed) const;

private:
    int m_id;
    UINT m_normalId;
    UINT m_pressedId;
    HBITMAP m_normal { nullptr };
    HBITMAP m_pressed { nullptr };
};

} // namespace feedback
