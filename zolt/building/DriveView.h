#pragma once

// The drive view: the PC's drives drawn as the hotel's front, one storey per drive from the
// first drive (the basement) up to a roof, the current drive's storey lit and each labelled with
// the drive's name in its kind colour. Scroll steps are single 29-pixel rows that slide when the
// view is animated, jumps of four rows otherwise. The owning map reads and writes the slides.

#include "zolt/building/View.h"

#include <memory>
#include <vector>

class zoltDriveView : public zoltView {
public:
    static constexpr int kRowHeight = 29;
    static constexpr int kStartOffset = -40;
    static constexpr int kMaxItemsDrawn = 11;
    static constexpr int kWindowHeight = 256;
    static constexpr int kJump = 128;
    static constexpr int kSideStep = 20;
    static constexpr int kSideJump = 32;

    // The façade's pictures (bitmap resources).
    static constexpr UINT kBasement = 177;
    static constexpr UINT kGround = 178;
    static constexpr UINT kMiddle = 179;
    static constexpr UINT kBasementLit = 181;
    static constexpr UINT kGroundLit = 182;
    static constexpr UINT kMiddleLit = 183;
    static constexpr UINT kRoof = 185;

    struct FloorItem {
        LONG driveKey = -1; // -1 for the roof
        MaskedBitmap* picture = nullptr;
        MaskedBitmap* litPicture = nullptr;
    };

    zoltDriveView();

    // Lists the drives with the element's drive current, then scrolls it into view; 1.
    int Build(CFileElement* element, bool animated);
    int Draw(HDC dc, int x, int y);
    void ScrollUp();
    void ScrollDown();
    void ScrollLeft();
    void ScrollRight();
    void ScrollToCurrent();
    void Clear();
    // The drive of a 29-pixel row counted from the top of the window, as the 3D maps number their
    // rows; none for the roof or outside the list.
    CFileElement* GetVisibleItem(int row) const;
    // The drive drawn under a pixel row of the window (y from the top, as Draw(dc, 0, 0) lays the
    // storeys out); none for the roof, the paper or a storey being slid.
    CFileElement* GetItemAt(int y) const;

    int GetCount() const { return int(items.size()); }
    const FloorItem& GetItem(int index) const { return items[std::size_t(index)]; }

    int verticalSlide = 0;
    int horizontalSlide = 0;
    bool animated = false;
    int horizontalOffset = kStartOffset;
    int scrollOffset = 0;
    LONG currentDriveKey = -1;
    int currentIndex = -1;

private:
    // The index of the first item drawn at the top, and its top edge for a view drawn at y.
    int FirstDrawn() const;
    int FirstTop(int y) const;

    std::vector<FloorItem> items;
    MaskedBitmap middle, middleLit, ground, groundLit, basement, basementLit, roof;
};
