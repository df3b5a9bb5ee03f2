#pragma once

// The 3D corridor map: the corridor view (a folder's files beside a corridor seen from above) on
// a 256 x 256 texture. Its parts are the cells of six rows counted from the top, the right-hand
// ones named with a final 'r'. A pick does nothing more; a double pick on a file asks to go to it
// (CMDMSG_CORRIDORMAP3D, 201 with its key). Its up arrow steps back towards the corridor's start.

#include "zolt/building/CorridorView.h"
#include "zolt/building/Map3D.h"

class zoltCorridorMap3D : public zoltMap3D {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;
    static constexpr int kSlideStep = 4;
    static constexpr int kSideSlideStep = 4;
    static constexpr int kRows = 6;

    // Matches the parts, then lists the files of the element whose key the pointer holds (read
    // now, once). True.
    bool Create(zoltControl3D* owner, zoltModel* model, const LONG* key, std::string_view prefix);
    bool Create(zoltControl3D* owner, const CObList& props, const LONG* key, std::string_view prefix);
    void SetElement(CFileElement* element);

    zoltCorridorView& View() { return m_view; }
    // The view's cell of a part: rows from the top, two cells a row from the bottom.
    static int CellOf(int number, const std::string& name);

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

    zoltCorridorView m_view;
};
