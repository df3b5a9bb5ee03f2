#pragma once

// The 3D drive map: the drive view (the hotel's front, one storey per drive) on a 128 x 256
// texture. A picked row makes its drive current and tells the owner (CMDMSG_DRIVEMAP3D, 200 with
// the drive); a double pick asks to go there (201 with the drive's key).

#include "zolt/building/DriveView.h"
#include "zolt/building/Map3D.h"

class zoltDriveMap3D : public zoltMap3D {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 256;
    static constexpr int kSlideStep = 3;
    static constexpr int kSideSlideStep = 4;
    static constexpr const char* kTextureName = "drive map";

    // Matches the parts, then builds the view on the drive of the element whose key the pointer
    // holds (read now, once). True.
    bool Create(zoltControl3D* owner, zoltModel* model, const LONG* key, std::string_view prefix);
    bool Create(zoltControl3D* owner, const CObList& props, const LONG* key, std::string_view prefix);
    // The element's drive becomes the current one.
    void SetCurrent(CFileElement* element);

    zoltDriveView& View() { return m_view; }

protected:
    int TextureWidth() const override { return kWidth; }
    int TextureHeight() const override { return kHeight; }
    const char* TextureName() const override { return kTextureName; }
    void DrawView(HDC dc) override;
    bool Animate() override;
    bool Scroll(int data) override;
    bool PickItem(int number, const std::string& name) override;
    bool PickItemDblClk(int number, const std::string& name) override;

private:
    void Build(const LONG* key);
    CFileElement* DriveOfRow(int row) const;

    zoltDriveView m_view;
};
