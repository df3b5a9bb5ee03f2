/*
 * Finds the parts of a model, or props in a list, whose lower-cased names start with a prefix and
 * end in an arrow letter. These are turned into scroll arrows. A pick on one sends
 * CMDMSG_SCROLL_3D with the arrow's scroll data to the owning 3D control and swaps in the lit
 * texture. Tick counts the highlight down and restores the dark one. While an arrow is lit it
 * ignores further picks.
 */
#include "zolt/building/ScrollControl3D.h"

#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"

#include "rtzy/rtzyTexture.h"

#include <array>
#include <cctype>
#include <string>

namespace {

struct MapArrowLetter {
    char letter;
    zoltArrowKind kind;
};

// Each entry gives a final letter its pick code, its scroll data and whether it is the centre
// button, which uses the centre textures.
constexpr std::array<MapArrowLetter, 5> kMapArrowLetters { {
    { 'u', { 15, CMDDATA_SCROLL_UP, false } },
    { 'd', { 16, CMDDATA_SCROLL_DOWN, false } },
    { 'l', { 17, CMDDATA_SCROLL_LEFT, false } },
    { 'r', { 18, CMDDATA_SCROLL_RIGHT, false } },
    { 't', { 19, CMDDATA_SCROLL_CENTRE, true } },
} };

// Only parts the holder gave the default pick code can become arrows.
constexpr int kMapArrowCandidate = kPropKindDefault;

} // namespace

std::optional<zoltArrowKind> zoltArrowOf(std::string_view name, std::string_view prefix)
{
    // The name must be longer than the prefix, so a final letter remains after it.
    if (name.size() <= prefix.size())
        return std::nullopt;
    // Only the name is lowered, so a prefix with capitals never matches. With the prefix "map",
    // "MapArrowU" lowers to "maparrowu", ends in 'u' and becomes the up arrow.
    std::string lower(name);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    for (const MapArrowLetter& entry : kMapArrowLetters)
        if (lower.back() == entry.letter)
            return entry.kind;
    return std::nullopt;
}

zoltScrollControl3D::~zoltScrollControl3D()
{
    // Only props still pointing at this control are unhooked.
    for (Arrow& arrow : m_arrows)
        if (arrow.prop && arrow.prop->owner == this)
            arrow.prop->owner = nullptr;
}

void zoltScrollControl3D::LoadTextures()
{
    rtzyTextureList& textures = TheResourcer().textures;
    m_arrowOff = textures.Find(kArrowOff, true);
    m_arrowOn = textures.Find(kArrowOn, true);
    m_centreOff = textures.Find(kCentreOff, true);
    m_centreOn = textures.Find(kCentreOn, true);
}

bool zoltScrollControl3D::Create(zoltModel* model, std::string_view prefix, zoltControl3D* owner)
{
    m_owner = owner;
    LoadTextures();
    // A null model still loads the textures but yields no arrows and succeeds.
    if (model == nullptr)
        return true;
    const rtzyPropElementList& elements = model->GetElements();
    for (POSITION position = elements.GetHeadPosition(); position;) {
        auto* element = dynamic_cast<zoltPropElement*>(elements.GetNext(position));
        if (element == nullptr || element->kind != kMapArrowCandidate)
            continue;
        const std::optional<zoltArrowKind> kind = zoltArrowOf(element->GetName(), prefix);
        if (!kind)
            continue;
        // The default pick code is overwritten, so a second Create over the same model finds no
        // candidates.
        element->kind = kind->pickCode;
        m_arrows.push_back({ element, nullptr, *kind, 0 });
        // Each arrow starts with its dark texture.
        Light(m_arrows.back(), false);
    }
    return true;
}

bool zoltScrollControl3D::Create(const CObList& props, std::string_view prefix, zoltControl3D* owner)
{
    m_owner = owner;
    LoadTextures();
    for (POSITION position = props.GetHeadPosition(); position;) {
        auto* prop = dynamic_cast<zoltProp*>(props.GetNext(position));
        if (prop == nullptr || prop->kind != kMapArrowCandidate)
            continue;
        const std::optional<zoltArrowKind> kind = zoltArrowOf(prop->GetName(), prefix);
        if (!kind)
            continue;
        prop->kind = kind->pickCode;
        prop->pickCode = kArrowKind;
        // Props point back at this control, and the destructor clears that link again.
        prop->owner = this;
        m_arrows.push_back({ nullptr, prop, *kind, 0 });
        Light(m_arrows.back(), false);
    }
    return true;
}

void zoltScrollControl3D::Light(Arrow& arrow, bool on)
{
    rtzyTexture* texture = arrow.kind.centre ? (on ? m_centreOn : m_centreOff) : (on ? m_arrowOn : m_arrowOff);
    // A texture missing from the resources leaves the part as it was.
    if (texture == nullptr)
        return;
    if (arrow.element)
        arrow.element->SetTexture(texture);
    if (arrow.prop)
        arrow.prop->SetTexture(texture);
}

zoltScrollControl3D::Arrow* zoltScrollControl3D::Find(const rtzyPropElement* element)
{
    for (Arrow& arrow : m_arrows)
        if (element && arrow.element == element)
            return &arrow;
    return nullptr;
}

zoltScrollControl3D::Arrow* zoltScrollControl3D::Find(const zoltProp* prop)
{
    for (Arrow& arrow : m_arrows)
        if (prop && arrow.prop == prop)
            return &arrow;
    return nullptr;
}

bool zoltScrollControl3D::Press(Arrow* arrow)
{
    // A lit arrow ignores picks, so there is at most one scroll per highlight period.
    if (arrow == nullptr || arrow->countdown != 0)
        return false;
    if (m_owner)
        m_owner->MessagePump(CMDMSG_SCROLL_3D, arrow->kind.data, nullptr);
    Light(*arrow, true);
    // For example, with a countdown of N, the arrow goes dark on the Nth tick after the press.
    arrow->countdown = kHighlightTicks;
    return true;
}

bool zoltScrollControl3D::OnPick(rtzyPropElement* element, int)
{
    return Press(Find(element));
}

bool zoltScrollControl3D::OnPick(zoltProp* prop, int)
{
    return Press(Find(prop));
}

void zoltScrollControl3D::Tick()
{
    for (Arrow& arrow : m_arrows) {
        if (arrow.countdown <= 0)
            continue;
        if (--arrow.countdown == 0)
            Light(arrow, false);
    }
}

int zoltScrollControl3D::CountdownOf(const rtzyPropElement* element) const
{
    for (const Arrow& arrow : m_arrows)
        if (element && arrow.element == element)
            return arrow.countdown;
    // -1 marks a part that is no arrow, which keeps it apart from an idle arrow's 0.
    return -1;
}

int zoltScrollControl3D::CountdownOf(const zoltProp* prop) const
{
    for (const Arrow& arrow : m_arrows)
        if (prop && arrow.prop == prop)
            return arrow.countdown;
    return -1;
}
