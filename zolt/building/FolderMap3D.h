#pragma once

// The 3D folder map: the folder view (a drive's folder tree, upside down) on a 256 x 256
// texture. A picked row's folder is selected and chosen and the owner told (CMDMSG_FOLDERMAP3D,
// 200 with the folder); a double pick asks to go to the chosen folder (201 with its key).

#include "zolt/building/FolderView.h"
#include "zolt/building/Map3D.h"

class zoltFolderMap3D : public zoltMap3D {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;
    static constexpr int kSlideStep = 3;
    static constexpr int kSideSlideStep = 4;

    // Matches the parts, then builds the tree of the drive of the element whose key the pointer
    // holds (read now, once), that element selected. True.
    bool Create(zoltControl3D* owner, zoltModel* model, const LONG* key, std::string_view prefix);
    bool Create(zoltControl3D* owner, const CObList& props, const LONG* key, std::string_view prefix);
    // Shows the element in the tree: a folder below a drive keeps the tree's root, anything else
    // becomes the root.
    void SetPath(CFileElement* element, bool reset);

    zoltFolderView& View() { return m_view; }
    // The folder of the last pick; -1 when that pick found none.
    LONG ChosenFolder() const { return m_chosenKey; }

protected:
    int TextureWidth() const override { return kWidth; }
    int TextureHeight() const override { return kHeight; }
    void DrawView(HDC dc) override;
    bool Animate() override;
    bool Scroll(int data) override;
    bool PickItem(int number, const std::string& name) override;
    bool PickItemDblClk(int number, const std::string& name) override;

private:
    void Build(const LONG* key);

    zoltFolderView m_view;
    LONG m_chosenKey = -1;
};
