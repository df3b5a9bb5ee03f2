#pragma once

// The corridor view: a folder's files as its corridor seen from above. The centre line is the
// corridor; files stand in two columns beside it like the doors of its segments, four to a
// segment with a gap and a cross mark between segments, the corridor's start at the bottom.

#include "zolt/building/View.h"

#include <string>
#include <vector>

class zoltCorridorView : public zoltView {
public:
    static constexpr int kRowHeight = 43;
    static constexpr int kPlaces = 14;
    static constexpr int kCentre = 128;
    static constexpr int kStep = 129;
    static constexpr int kFirstStep = 86;

    // A file of the list; its icon and name extent are made when it is first drawn, so a
    // folder of thousands of files lists quickly and keeps icons only for those seen.
    struct CorridorItem {
        LONG fileKey = -1;
        HICON icon = nullptr;
        int nameWidth = 0;
        int nameHeight = 0;
        bool prepared = false;
    };

    zoltCorridorView() = default;
    ~zoltCorridorView() override;

    // Rescans the folder and lists its files (not its sub-folders).
    int Build(CFileElement* folder, bool animated);
    int Draw(HDC dc, int x, int y);
    // Four files towards the corridor's start, or away from it, sliding when animated.
    void StepBack();
    void StepForward();
    // Builds again from the folder the view was first built for.
    void Refresh();
    void Clear();
    // The file of a cell, two cells a row from the bottom of the window (left, right); none for
    // the gaps between segments and outside the list.
    CFileElement* GetItem(int cell) const;

    int GetCount() const { return int(items.size()); }
    const CorridorItem& GetItemRecord(int index) const { return items[std::size_t(index)]; }

    int verticalSlide = 0;
    int horizontalSlide = 0;
    LONG keptFolderKey = -1;
    int firstIndex = 0;
    int centreX = kCentre;
    bool animated = false;

private:
    void DrawItem(CorridorItem& item, HDC dc, int y, bool right, int centre);
    // The item's icon made and its name measured in `dc`, once.
    static void Prepare(CorridorItem& item, CFileElement* file, HDC dc);

    std::vector<CorridorItem> items;
};
