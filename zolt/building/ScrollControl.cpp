/*
 * Builds a cross of sprite buttons from one sheet and relays their scroll messages to the owner
 * without a sender. Drawing, ticking and mouse calls are fanned out to every arrow. Create must
 * run first; until then the control has no arrows and takes no clicks.
 */
#include "zolt/building/ScrollControl.h"

#include "zolt/world/Resourcer.h"

int zoltScrollControl::Create(zoltMessageTarget* newOwner, int x, int y, bool sideArrows)
{
    owner = newOwner;
    // Calling Create again replaces the previous arrows rather than adding to them.
    arrows.clear();
    rtzySprite* sheet = TheResourcer().sprites.Find(kSheet);
    struct Arrow {
        int data;
        int dx;
        int dy;
        int off;
        int on;
        bool side;
    };
    // The offsets are from (x, y), and off and on are the sheet's frames. With (100, 50), the up
    // arrow sits at (117, 50), right at (134, 67), down at (117, 84), left at (100, 67) and the
    // centre at (121, 71).
    static constexpr Arrow kArrows[] = {
        { CMDDATA_SCROLL_UP, 17, 0, 2, 3, false },
        { CMDDATA_SCROLL_RIGHT, 34, 17, 4, 5, true },
        { CMDDATA_SCROLL_DOWN, 17, 34, 6, 7, false },
        { CMDDATA_SCROLL_LEFT, 0, 17, 8, 9, true },
        { CMDDATA_SCROLL_CENTRE, 21, 21, 0, 1, false },
    };
    for (const Arrow& arrow : kArrows) {
        // Without side arrows, only up, down and the centre are made.
        if (arrow.side && !sideArrows)
            continue;
        auto button = std::make_unique<zoltSpriteButton>();
        // Each button reports CMDMSG_SCROLL with its own data to this control, which is the
        // button's owner.
        button->Create(this, CMDMSG_SCROLL, arrow.data, sheet, x + arrow.dx, y + arrow.dy, arrow.off, arrow.on, false);
        button->transparent = true;
        arrows.push_back(std::move(button));
    }
    return 1;
}

zoltSpriteButton* zoltScrollControl::FindArrow(int data) const
{
    for (const auto& arrow : arrows)
        if (arrow->data == data)
            return arrow.get();
    return nullptr;
}

int zoltScrollControl::MessagePump(int message, int data, MsgObject)
{
    // The sender is dropped, so the owner tells arrows apart by data alone.
    return owner != nullptr ? owner->MessagePump(message, data, nullptr) : 0;
}

bool zoltScrollControl::HitTest(int x, int y, int originX, int originY)
{
    for (const auto& arrow : arrows)
        if (arrow->HitTest(x, y, originX, originY))
            return true;
    return false;
}

void zoltScrollControl::Draw(rtzyDirectDrawSurface4* surface, int originX, int originY)
{
    for (const auto& arrow : arrows)
        arrow->Draw(surface, originX, originY);
}

void zoltScrollControl::Tick()
{
    for (const auto& arrow : arrows)
        arrow->Tick();
}

bool zoltScrollControl::OnLButtonDown(int pointerMode, int x, int y, int originX, int originY)
{
    bool taken = false;
    // The call comes before || so the rest of the arrows still get the click after one has taken
    // it.
    for (const auto& arrow : arrows)
        taken = arrow->OnLButtonDown(pointerMode, x, y, originX, originY) || taken;
    return taken;
}

bool zoltScrollControl::LButtonDown(int x, int y, int originX, int originY)
{
    bool taken = false;
    for (const auto& arrow : arrows)
        taken = arrow->LButtonDown(x, y, originX, originY) || taken;
    return taken;
}
