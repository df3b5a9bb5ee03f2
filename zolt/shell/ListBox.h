#pragma once

// The LCD-style chooser of the control panel: a title over a window of five text rows that
// scrolls a page at a time. Hovering a row highlights it and tells the owner; clicking selects it
// with a short blink and a click sound. The rows are drawn once into an off-screen picture that
// is rebuilt only when a row's look changes.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "platform/core/CString.h"
#include "platform/win32/Types.h"

#include <memory>
#include <string>

class zoltControlListBox;

class zoltControlListBoxItem : public zoltControl {
public:
    bool Create(zoltControlListBox* owner, int data, const char* text, bool selected, bool blink);
    // Blinking starts when both are set: 8 blinks, 40 ms apart, from now.
    void Select(bool selected, bool blink);
    void Draw(rtzyDirectDrawSurface4* surface, const RECT& row);

    int Data() const { return m_data; }
    const std::string& Text() const { return m_text; }
    bool IsSelected() const { return m_selected; }
    bool IsBlinking() const { return m_blinking; }

    static constexpr int kBlinks = 8;
    static constexpr DWORD kBlinkInterval = 40;

private:
    using zoltControl::Draw;

    zoltControlListBox* m_owner = nullptr;
    int m_data = 0;
    std::string m_text;
    bool m_selected = false;
    bool m_blinking = false;
    bool m_blinkPhase = false;
    bool m_blinkOpaque = true; // the look of the last blink step
    DWORD m_nextBlink = 0;
    int m_blinksLeft = 0;
};

class zoltControlListBox : public zoltControl {
public:
    zoltControlListBox();
    ~zoltControlListBox() override;

    bool Create(zoltMessageTarget* owner, int listId, int x, int y, const char* title);
    bool AddItem(int data, const char* text, bool selected, bool blink);
    bool PageDown();
    bool PageUp();

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnMouseMove(int x, int y) override;

    int ListId() const { return m_listId; }
    int FirstVisibleRow() const { return m_firstVisible; }
    int ScrollOffset() const { return m_scrollOffset; }
    bool IsScrolling() const { return m_scrollStepsLeft > 0; }
    bool IsBuilt() const { return m_built; }
    int ItemCount() const { return int(m_items.GetCount()); }
    zoltControlListBoxItem* Item(int index) const;
    rtzyDirectDrawSurface4* Picture() const { return m_picture.get(); }

    static constexpr int kWidth = 178;
    static constexpr int kHeight = 88;
    static constexpr int kRowHeight = 10;
    static constexpr int kPictureWidth = 154;
    static constexpr int kScrollSteps = 20;
    static constexpr int kScrollStep = 2;
    static constexpr const char* kClickSound = "29_lcd_11-16";

private:
    void Rebuild();
    void DeselectAll();
    // The row under the point inside the text area, or -1.
    int RowAt(int x, int y) const;

    zoltMessageTarget* m_owner = nullptr;
    int m_listId = 0;
    std::unique_ptr<rtzyDirectDrawSurface4> m_picture;
    bool m_built = false;
    int m_scrollOffset = 0;
    int m_scrollStepsLeft = 0;
    int m_scrollStep = 0;
    int m_x = 0;
    int m_y = 0;
    RECT m_textArea {};
    int m_firstVisible = 0;
    int m_rowHeight = kRowHeight;
    int m_visibleRows = 0;
    zoltObList m_items;
    std::string m_title;
};
