#pragma once

// The scroll arrows of a 3D map: parts of the default pick code named prefix + ... + a letter
// (u up, d down, l left, r right, t centre). A picked arrow sends its map CMDMSG_SCROLL_3D with
// its step and lights up for three ticks, during which further picks of it are ignored (so a
// double click scrolls once).

#include "zolt/world/MessageTarget.h"

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Forward.h"
#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

struct zoltArrowKind {
    int pickCode; // 15 to 19
    int data; // CMDDATA_SCROLL_UP .. CMDDATA_SCROLL_CENTRE
    bool centre; // the centre arrow has textures of its own
};

// The arrow a part's name makes for the prefix: the lower-cased name begins with the prefix and
// ends in one of the five letters. Only names are looked at (the caller checks the pick code).
std::optional<zoltArrowKind> zoltArrowOf(std::string_view name, std::string_view prefix);

class zoltScrollControl3D : public zoltControl3D {
public:
    static constexpr int kArrowKind = 3;
    static constexpr int kHighlightTicks = 3;
    static constexpr const char* kArrowOff = "3d_arr_off.bmp";
    static constexpr const char* kArrowOn = "3d_arr_on.bmp";
    static constexpr const char* kCentreOff = "3d_cen_off.bmp";
    static constexpr const char* kCentreOn = "3d_cen_on.bmp";

    zoltScrollControl3D() = default;
    // The arrow props forget this control as their owner.
    ~zoltScrollControl3D() override;
    zoltScrollControl3D(const zoltScrollControl3D&) = delete;
    zoltScrollControl3D& operator=(const zoltScrollControl3D&) = delete;

    // Matches the arrows among the model's elements (or the props) of pick code 26: each gets its
    // arrow's pick code and its off texture, a prop also kind 3 and this control as owner. True.
    bool Create(zoltModel* model, std::string_view prefix, zoltControl3D* owner);
    bool Create(const CObList& props, std::string_view prefix, zoltControl3D* owner);

    // An arrow of this control that is not lit: the owner gets CMDMSG_SCROLL_3D with its step,
    // and the arrow is lit for three ticks. False for any other part and for a lit arrow.
    bool OnPick(rtzyPropElement* element, int pointerMode) override;
    bool OnPick(zoltProp* prop, int pointerMode) override;
    // A lit arrow counts down and goes dark at 0.
    void Tick() override;

    int ArrowCount() const { return int(m_arrows.size()); }
    // The lit ticks left of a part of this control; -1 for any other part.
    int CountdownOf(const rtzyPropElement* element) const;
    int CountdownOf(const zoltProp* prop) const;

private:
    struct Arrow {
        zoltPropElement* element = nullptr;
        zoltProp* prop = nullptr;
        zoltArrowKind kind {};
        int countdown = 0;
    };
    void LoadTextures();
    void Light(Arrow& arrow, bool on);
    bool Press(Arrow* arrow);
    Arrow* Find(const rtzyPropElement* element);
    Arrow* Find(const zoltProp* prop);

    zoltControl3D* m_owner = nullptr;
    std::vector<Arrow> m_arrows;
    rtzyTexture* m_arrowOff = nullptr;
    rtzyTexture* m_arrowOn = nullptr;
    rtzyTexture* m_centreOff = nullptr;
    rtzyTexture* m_centreOn = nullptr;
};
