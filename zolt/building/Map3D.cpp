/*
 * Holds the parts of a 3D map, turns its view into one texture shared by all of them, and routes
 * picks and arrow messages. MatchParts fills parallel vectors of parts and item numbers, items
 * before arrows. Show renders through DrawView into a new texture and puts it on every part; Hide
 * and the destructor take it off before it is freed. Scroll steps and slides that moved end in
 * Rerender, which builds the texture anew. Picks of the map's items reach PickItem with the number
 * the part's name gives.
 */
#include "zolt/building/Map3D.h"

#include "zolt/building/DrawnTexture.h"

#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"

#include "rtzy/rtzyTexture.h"

#include "fslib/tree/FileElement.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The texture is kept in the 3D library's cache with this importance and these flags.
constexpr std::int32_t kMapCacheImportance = 100;
constexpr std::uint32_t kMapCacheFlags = 2;

} // namespace

int zoltMapItemNumber(std::string_view name, std::string_view prefix)
{
    // A name of one character, or one shorter than the prefix, gives -1 before any comparison.
    if (name.size() < 2 || name.size() < prefix.size())
        return -1;
    std::string lower(name);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.compare(0, prefix.size(), prefix) != 0)
        return -1;
    // Only the last two characters count. In "file_c4r" they are '4' and 'r', giving the single
    // digit 4; "drv_03" gives 0 * 10 + 3 = 3.
    const char first = lower[lower.size() - 2];
    const char second = lower[lower.size() - 1];
    if (!std::isdigit(static_cast<unsigned char>(first)))
        return -1;
    int number = first - '0';
    if (std::isdigit(static_cast<unsigned char>(second)))
        number = number * 10 + (second - '0');
    return number;
}

CFileElement* zoltTopAncestor(CFileElement* element)
{
    while (element && element->GetParent())
        element = element->GetParent();
    return element;
}

bool zoltMap3D::Slide(int& slide, int step)
{
    if (slide == 0)
        return false;
    // Example: slide 7 with step 3 becomes 4; slide -2 with step 5 stops at 0.
    slide = slide > 0 ? std::max(0, slide - step) : std::min(0, slide + step);
    return true;
}

zoltMap3D::zoltMap3D() = default;

zoltMap3D::~zoltMap3D()
{
    // The parts let go of the texture before the unique pointer frees it. Only props whose owner
    // is still this map are cleared, so a prop claimed later by another map keeps its owner.
    SetPartsTexture(nullptr);
    for (zoltProp* prop : m_props)
        if (prop->owner == this)
            prop->owner = nullptr;
}

int zoltMap3D::MatchProps(const CObList& props, std::string_view prefix)
{
    int matched = 0;
    for (POSITION position = props.GetHeadPosition(); position;) {
        // List entries that are not props are passed over.
        auto* prop = dynamic_cast<zoltProp*>(props.GetNext(position));
        if (prop == nullptr)
            continue;
        const int number = zoltMapItemNumber(prop->GetName(), prefix);
        if (number < 0)
            continue;
        // IsMapItem checks this pair, pickCode 5 and kind 21, for a prop. m_props and m_propItems
        // grow together, so index i in one matches index i in the other.
        prop->pickCode = kItemKind;
        prop->kind = kItemPickCode;
        prop->owner = this;
        m_props.push_back(prop);
        m_propItems.push_back(number);
        ++matched;
    }
    return matched;
}

int zoltMap3D::MatchElements(zoltModel* model, std::string_view prefix)
{
    if (model == nullptr)
        return 0;
    int matched = 0;
    const rtzyPropElementList& elements = model->GetElements();
    for (POSITION position = elements.GetHeadPosition(); position;) {
        auto* element = dynamic_cast<zoltPropElement*>(elements.GetNext(position));
        if (element == nullptr)
            continue;
        const int number = zoltMapItemNumber(element->GetName(), prefix);
        if (number < 0)
            continue;
        // An element has no kind field of its own: it keeps its place's value word and owner
        // (collisions and the segment's lookups use them); the map knows its parts.
        element->kind = kItemPickCode;
        // m_elements and m_elementItems are kept in step the same way, and ItemOf relies on that.
        m_elements.push_back(element);
        m_elementItems.push_back(number);
        ++matched;
    }
    return matched;
}

void zoltMap3D::MatchParts(zoltControl3D* owner, zoltModel* model, const CObList* props, std::string_view prefix)
{
    m_owner = owner;
    // When a prop list is given, it is matched instead of the model, and the model is not looked
    // at.
    if (props) {
        MatchProps(*props, prefix);
        m_arrows.Create(*props, prefix, this);
    } else {
        MatchElements(model, prefix);
        m_arrows.Create(model, prefix, this);
    }
}

void zoltMap3D::SetPartsTexture(rtzyTexture* texture)
{
    for (zoltPropElement* element : m_elements)
        element->SetTexture(texture);
    for (zoltProp* prop : m_props)
        prop->SetTexture(texture);
}

void zoltMap3D::ApplyTexture()
{
    if (m_texture)
        SetPartsTexture(m_texture.get());
}

void zoltMap3D::ReleaseTexture()
{
    if (!m_texture)
        return;
    SetPartsTexture(nullptr);
    m_texture.reset();
}

bool zoltMap3D::RenderTexture()
{
    // The lambda draws this map's view into the DC that zoltDrawTexture provides. A failed texture
    // leaves m_texture as it was.
    std::unique_ptr<rtzyTexture> made = zoltDrawTexture(TextureWidth(), TextureHeight(), [this](HDC dc) { DrawView(dc); });
    if (!made)
        return false;
    made->SetCacheOptions(kMapCacheImportance, kMapCacheFlags);
    made->SetName(TextureName());
    m_texture = std::move(made);
    return true;
}

void zoltMap3D::Show()
{
    if (m_rendered)
        return;
    // Parts drop the old texture before it is freed and a new one is rendered. The flag is set
    // even when rendering fails, so Show does nothing more until Hide or Rerender.
    ReleaseTexture();
    RenderTexture();
    ApplyTexture();
    m_rendered = true;
}

void zoltMap3D::Hide()
{
    if (!m_rendered)
        return;
    ReleaseTexture();
    m_rendered = false;
}

void zoltMap3D::Rerender()
{
    // Clearing the flag makes Show release, render and apply again, whether or not the map was
    // shown before.
    m_rendered = false;
    Show();
}

int zoltMap3D::ItemOf(const rtzyPropElement* element) const
{
    // Linear search of the parallel vectors; a null part, or a part of another map, gives -1.
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        if (element && m_elements[i] == element)
            return m_elementItems[i];
    return -1;
}

int zoltMap3D::ItemOf(const zoltProp* prop) const
{
    for (std::size_t i = 0; i < m_props.size(); ++i)
        if (prop && m_props[i] == prop)
            return m_propItems[i];
    return -1;
}

bool zoltMap3D::IsMapItem(const rtzyPropElement* element)
{
    // For an element only the kind word is checked, so an item of any map passes; ItemOf then
    // tells whether it belongs to this map.
    const auto* part = dynamic_cast<const zoltPropElement*>(element);
    return part && part->kind == kItemPickCode;
}

bool zoltMap3D::IsMapItem(const zoltProp* prop)
{
    return prop && prop->pickCode == kItemKind && prop->kind == kItemPickCode;
}

bool zoltMap3D::OnPick(rtzyPropElement* element, int pointerMode)
{
    // Parts that are not items go to the arrows. An item of another map gets -1 from ItemOf, and
    // the pick is refused.
    if (!IsMapItem(element))
        return m_arrows.OnPick(element, pointerMode);
    const int number = ItemOf(element);
    return number >= 0 && PickItem(number, element->GetName());
}

bool zoltMap3D::OnPick(zoltProp* prop, int pointerMode)
{
    if (!IsMapItem(prop))
        return m_arrows.OnPick(prop, pointerMode);
    const int number = ItemOf(prop);
    return number >= 0 && PickItem(number, prop->GetName());
}

bool zoltMap3D::OnPickDblClk(rtzyPropElement* element)
{
    // Double picks never reach the arrows.
    const int number = IsMapItem(element) ? ItemOf(element) : -1;
    return number >= 0 && PickItemDblClk(number, element->GetName());
}

bool zoltMap3D::OnPickDblClk(zoltProp* prop)
{
    const int number = IsMapItem(prop) ? ItemOf(prop) : -1;
    return number >= 0 && PickItemDblClk(number, prop->GetName());
}

int zoltMap3D::MessagePump(int, int data, MsgObject)
{
    if (!Scroll(data))
        return 0;
    // The centre step also tells the owner, and every handled step redraws the texture at once.
    if (data == CMDDATA_SCROLL_CENTRE)
        Send(CMDMSG_MAPCONTROL3D, CMDDATA_SCROLL_CENTRE, nullptr);
    Rerender();
    return 1;
}

void zoltMap3D::Tick()
{
    // A slide that moved renders the texture again within the same tick.
    if (Animate())
        Rerender();
    m_arrows.Tick();
}

void zoltMap3D::Send(int message, int data, MsgObject sender)
{
    // Without an owner the message is dropped.
    if (m_owner)
        m_owner->MessagePump(message, data, sender);
}
