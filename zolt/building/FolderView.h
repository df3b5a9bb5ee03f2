#pragma once

// The folder view: the folder tree of a drive (or of a folder) drawn upside down, the root in the
// bottom row and each folder's sub-folders in the rows above it, joined by grey lines, with
// plus and minus boxes, folder pictures and names; the folder chosen last is drawn selected.
// Rows and indents are 18 pixels; the window shows 14 rows.

#include "zolt/building/View.h"

#include "platform/gdi/Cdc.h"

#include <memory>
#include <unordered_set>
#include <vector>

class zoltFolderView : public zoltView {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kIndent = 18;
    static constexpr int kWindowRows = 256 / kRowHeight;
    static constexpr int kJumpRows = 7;
    static constexpr double kSideStep = 204.8;
    static constexpr int kSideJump = 32;

    static constexpr UINT kClosedFolder = 139;
    static constexpr UINT kOpenFolder = 141;
    static constexpr UINT kPlusBox = 142;
    static constexpr UINT kMinusBox = 143;
    static constexpr UINT kClosedFolderSelected = 187;
    static constexpr UINT kOpenFolderSelected = 188;
    static constexpr UINT kCategorisedIcon = 172;
    static constexpr UINT kVirtualIcon = 173;

    static constexpr COLORREF kLineColour = RGB(128, 128, 128);
    static constexpr COLORREF kSelectedColour = RGB(0, 128, 255);

    struct FolderNode {
        FolderNode* parent = nullptr; // none for the root and the folders right below it
        LONG folderKey = -1;
        bool expanded = false;
        bool lastSibling = false;
        bool root = false;
        RECT boxRect {};
        RECT nameRect {};
    };

    // What DrawNode does with a row.
    enum Action : int { kDrawEntire = 1,
        kSelect = 2,
        kFocus = 4 };

    zoltFolderView();
    ~zoltFolderView() override;

    // Lists the root's folders and, on the way down to the branch, the sub-folders of each folder
    // passed and of the branch itself (the root or the kept root when none is given); the branch
    // is selected when it is in the tree. 0 when there is no root at all.
    int Create(CFileElement* root, CFileElement* branch, bool reset, bool animated);
    void Clear();
    void Draw(HDC dc);
    // The folder of a window row (0 at the top, 13 the bottom row); none outside the list.
    CFileElement* GetNodeElement(int row) const;
    // The folder to build the view on again when its root was left to be read (its drive did not
    // answer): the selected folder, else the root. None when the root has been read.
    CFileElement* LeftToBeRead() const;
    void ScrollUp();
    void ScrollDown();
    void ScrollLeft();
    void ScrollRight();
    void Recentre() { bottomIndex = selectedIndex; }

    int GetCount() const { return int(nodes.size()); }
    const FolderNode& GetNode(int index) const { return *nodes[std::size_t(index)]; }

    int verticalSlide = 0;
    int horizontalSlide = 0;
    int horizontalOffset = 0;
    bool animated = false;
    int bottomIndex = 0;
    int selectedIndex = 0;
    LONG rootKey = -1;

private:
    void AddBranch(CFileElement* folder, FolderNode* parent, LONG branchKey, const std::unordered_set<LONG>& opened);
    void Append(std::unique_ptr<FolderNode> node, LONG branchKey);
    void DrawNode(int action, const RECT& rect, FolderNode& node, HDC dc, bool fill, bool selected);

    std::vector<std::unique_ptr<FolderNode>> nodes;
    // The folders of the list last shown, in its order (kept by Clear for the next Create).
    std::vector<LONG> shownKeys;
    MaskedBitmap closedFolder, openFolder, closedSelected, openSelected, plusBox, minusBox;
    HICON categorisedIcon = nullptr;
    HICON virtualIcon = nullptr;
    CFont font;
};
