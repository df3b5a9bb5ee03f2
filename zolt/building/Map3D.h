#pragma once

// The 3D maps: a map view drawn into a 16-bit bitmap that becomes a texture on the parts of a
// model (mesh elements) or on props whose names mark them as that map's picture. A part named
// prefix + ... + two characters starting with a digit is a map item (its number is the row it
// shows); a part of the default pick code named prefix + ... + u, d, l, r or t is a scroll arrow
// (zoltScrollControl3D). Map items are matched before arrows, so "file_c0r", an item of the
// right-hand column, is never taken for a right arrow.
//
// The parts belong to their model or prop list: a holder deletes its maps before the parts.

#include "zolt/building/ScrollControl3D.h"

#include "zolt/world/MessageTarget.h"

#include "platform/gdi/Gdi.h"

#include <memory>
#include <string_view>
#include <vector>

#include "fslib/Forward.h"
#include "platform/core/Forward.h"
#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

// The item number a part's name gives for the prefix: the decimal value of its last two
// characters when the lower-cased name begins with the prefix and those start with a digit
// ("drv_03" 3, "file_c4r" 4); -1 otherwise. The prefix is compared as it is given.
int zoltMapItemNumber(std::string_view name, std::string_view prefix);
// The element's drive: its top ancestor (the element itself at the top); none for none.
CFileElement* zoltTopAncestor(CFileElement* element);

class zoltMap3D : public zoltControl3D {
public:
    static constexpr int kItemKind = 5;
    static constexpr int kItemPickCode = 21;

    zoltMap3D();
    // The parts let go of the map's texture and of the map as owner.
    ~zoltMap3D() override;
    zoltMap3D(const zoltMap3D&) = delete;
    zoltMap3D& operator=(const zoltMap3D&) = delete;

    // Marks the props (or the model's elements) named as map items with pick code 21; a prop also
    // gets kind 5 and this map as owner. The number of parts matched.
    int MatchProps(const CObList& props, std::string_view prefix);
    int MatchElements(zoltModel* model, std::string_view prefix);
    // The map's texture on every matched part; nothing without one.
    void ApplyTexture();
    // The parts keep no texture of the map, and the map's texture goes.
    void ReleaseTexture();

    // Renders and applies the texture unless it is rendered.
    void Show();
    // Releases the texture when rendered.
    void Hide();
    // Renders again (when shown).
    void Rerender();

    // The item number of one of this map's parts; -1 for any other part.
    int ItemOf(const rtzyPropElement* element) const;
    int ItemOf(const zoltProp* prop) const;
    // Whether a part is marked as a map item (of any map).
    static bool IsMapItem(const rtzyPropElement* element);
    static bool IsMapItem(const zoltProp* prop);

    // Picks: arrows go to the scroll control; this map's items to PickItem and PickItemDblClk.
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    bool OnPickDblClk(rtzyPropElement* element) override;
    bool OnPickDblClk(zoltProp* prop) override;
    // CMDMSG_SCROLL_3D from the arrows: the data chooses the step, which ends with a new render.
    int MessagePump(int message, int data, MsgObject sender) override;
    // The slides, then the arrows' highlights.
    void Tick() override;

    rtzyTexture* GetTexture() const { return m_texture.get(); }
    bool IsRendered() const { return m_rendered; }
    const std::vector<zoltPropElement*>& MatchedElements() const { return m_elements; }
    const std::vector<zoltProp*>& MatchedProps() const { return m_props; }
    zoltScrollControl3D& Arrows() { return m_arrows; }

protected:
    // Matches the items, then the arrows, with the prefix; keeps the owner.
    void MatchParts(zoltControl3D* owner, zoltModel* model, const CObList* props, std::string_view prefix);
    // The owner receives (message, data, sender).
    void Send(int message, int data, MsgObject sender);
    // A slide moved towards 0 by the step, not past it; true when it moved.
    static bool Slide(int& slide, int step);

    virtual int TextureWidth() const = 0;
    virtual int TextureHeight() const = 0;
    // A name for the texture ("drive map"); empty for none.
    virtual const char* TextureName() const { return ""; }
    // Draws the view over the background already tiled into the DC.
    virtual void DrawView(HDC dc) = 0;
    // Moves a running slide one tick on; true when the view moved (and must be drawn again).
    virtual bool Animate() { return false; }
    // One scroll step for arrow data 7 to 11; true when handled.
    virtual bool Scroll(int data) = 0;
    // A pick (or a double pick) of item `number` through `name` of this map.
    virtual bool PickItem(int number, const std::string& name) = 0;
    virtual bool PickItemDblClk(int number, const std::string& name) = 0;

    zoltControl3D* m_owner = nullptr;

private:
    // The view into a new texture; false (and no texture) when a step fails.
    bool RenderTexture();
    void SetPartsTexture(rtzyTexture* texture);

    std::vector<zoltProp*> m_props;
    std::vector<zoltPropElement*> m_elements;
    std::vector<int> m_propItems;
    std::vector<int> m_elementItems;
    std::unique_ptr<rtzyTexture> m_texture;
    zoltScrollControl3D m_arrows;
    bool m_rendered = false;
};
