/*
 * Plays the mascot's 2D animations and the tarpaulin over the 3D view. LoadFrames turns the named
 * sheets into one flat frame table, and Add takes ownership of an animation and numbers it. Each
 * Tick first moves the tarpaulin, then deletes the animations marked finished by Stop or by their
 * end message, and steps the rest. Draw then renders them in list order, with the tarpaulin below
 * or above them. End owners are watched, so one that is destroyed is cleared from its animations.
 */
#include "zolt/world/SpritePlayer.h"

#include "zolt/world/Resourcer.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include <algorithm>

zoltSpritePlayer::zoltSpritePlayer()
{
    // Sets tarpTarget from the default 640 by 480 screen: 480 + 80 = 560.
    SetScreenSize(screenWidth, screenHeight);
    zoltTargetWatcher::Register(this);
}

zoltSpritePlayer::~zoltSpritePlayer()
{
    zoltTargetWatcher::Unregister(this);
    animations.DeleteAll();
}

void zoltSpritePlayer::TargetGone(zoltMessageTarget* target)
{
    for (POSITION pos = animations.GetHeadPosition(); pos;) {
        auto* animation = static_cast<zoltAnimatedSprite*>(animations.GetNext(pos));
        if (animation != nullptr && animation->endOwner == target)
            animation->endOwner = nullptr;
    }
}

void zoltSpritePlayer::SetScreenSize(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
    // A screen change also moves the lowered tarpaulin's goal; RaiseTarp keeps whatever goal this
    // or LowerTarp set.
    tarpTarget = screenHeight + kTarpOvershoot;
}

bool zoltSpritePlayer::LoadFrames(const rtzySpriteList& sprites)
{
    sheets.clear();
    frames.clear();
    for (std::string_view name : kSheetNames) {
        rtzySprite* sheet = sprites.Find(name);
        if (sheet == nullptr) {
            // A missing sheet empties both tables, so no index ever refers to a partial table.
            sheets.clear();
            frames.clear();
            return false;
        }
        const int index = int(sheets.size());
        sheets.push_back(sheet);
        // Each sheet appends one entry per frame: if the first sheet had 3 frames and the second
        // 2, index 3 is sheet 1, frame 0.
        for (int k = 0; k < sheet->GetFrameCount(); ++k)
            frames.push_back({ index, k });
    }
    return true;
}

bool zoltSpritePlayer::LoadFrames()
{
    return LoadFrames(TheResourcer().sprites);
}

int zoltSpritePlayer::Add(zoltAnimatedSprite* animation, zoltMessageTarget* endOwner)
{
    if (animation == nullptr)
        return -1;
    animation->SetOwners(this, endOwner);
    if (endOwner != nullptr)
        endOwner->WatchLifetime();
    // Ids rise from 0 and are not reused, so a stale id finds nothing once its animation is
    // deleted.
    animation->id = nextId++;
    animations.AddTail(animation);
    return animation->id;
}

zoltAnimatedSprite* zoltSpritePlayer::Find(int id) const
{
    for (POSITION pos = animations.GetHeadPosition(); pos;) {
        auto* animation = static_cast<zoltAnimatedSprite*>(animations.GetNext(pos));
        if (animation != nullptr && animation->id == id)
            return animation;
    }
    return nullptr;
}

bool zoltSpritePlayer::IsRunning(int id) const
{
    const zoltAnimatedSprite* animation = Find(id);
    return animation != nullptr && animation->running;
}

bool zoltSpritePlayer::Stop(int id)
{
    return Stop(Find(id));
}

bool zoltSpritePlayer::Stop(zoltAnimatedSprite* animation)
{
    if (animation == nullptr)
        return false;
    // Deletion waits for Tick, so the pointer stays usable until the next pass.
    animation->finished = true;
    return true;
}

int zoltSpritePlayer::MessagePump(int, int data, MsgObject sender)
{
    if (data == CMDDATA_ANIM_END) {
        if (auto* animation = sender.As<zoltAnimatedSprite>())
            animation->finished = true;
    }
    return 0;
}

void zoltSpritePlayer::Tick()
{
    if (tarpActive) {
        if (tarpRaising) {
            // Each tick moves the edge by tarpSpeed and may pass the goal: raising from 10 with
            // speed 25 ends at -15, which IsTarpUp still counts as up.
            if (tarpY > 0)
                tarpY -= tarpSpeed;
        } else if (tarpY < tarpTarget) {
            tarpY += tarpSpeed;
        }
    }
    // An animation's end notice may add animations (at the tail) or stop others; only this pass
    // removes nodes, and never the one it goes to next.
    for (POSITION pos = animations.GetHeadPosition(); pos;) {
        // The node is kept before GetNext advances pos, so it can be removed while pos already
        // points at the next one.
        const POSITION here = pos;
        auto* animation = static_cast<zoltAnimatedSprite*>(animations.GetNext(pos));
        if (animation == nullptr)
            continue;
        if (animation->finished) {
            animations.RemoveAt(here);
            delete animation;
        } else {
            animation->Tick(screenWidth);
        }
    }
}

void zoltSpritePlayer::Draw(rtzyDirectDrawSurface4* surface)
{
    if (surface == nullptr)
        return;
    if (!tarpOverAnimations)
        DrawTarp(*surface);
    for (POSITION pos = animations.GetHeadPosition(); pos;) {
        auto* animation = static_cast<zoltAnimatedSprite*>(animations.GetNext(pos));
        if (animation != nullptr)
            DrawAnimation(*surface, *animation);
    }
    if (tarpOverAnimations)
        DrawTarp(*surface);
}

const zoltSpritePlayer::FrameRef* zoltSpritePlayer::Frame(int index) const
{
    if (index < 0 || std::size_t(index) >= frames.size())
        return nullptr;
    return &frames[std::size_t(index)];
}

void zoltSpritePlayer::DrawAnimation(rtzyDirectDrawSurface4& surface, zoltAnimatedSprite& animation)
{
    // A frame outside the table (a script's mistake, or no table loaded) draws nothing.
    const FrameRef* ref = Frame(animation.frame);
    if (ref == nullptr)
        return;
    rtzySprite& sheet = *sheets[std::size_t(ref->sheet)];
    sheet.m_currentFrame = ref->frame;
    sheet.SetPosition(animation.x, animation.y);
    animation.width = sheet.GetFrameWidth();
    if (animation.fillsScreen) {
        RECT whole { 0, 0, surface.GetWidth(), surface.GetHeight() };
        RECT frame { 0, 0, sheet.GetFrameWidth(), sheet.GetFrameHeight() };
        sheet.DrawPart(surface, &whole, &frame, animation.colourKeyed);
        return;
    }
    if (!animation.scaled) {
        sheet.Draw(surface, animation.colourKeyed);
        return;
    }
    if (animation.scaleX != 1 || animation.scaleY != 1) {
        sheet.DrawScaled(surface, animation.scaleX, animation.scaleY, animation.colourKeyed);
        return;
    }
    // Scaled by one: the part of the frame that lies on the screen.
    const int w = sheet.GetFrameWidth();
    const int h = sheet.GetFrameHeight();
    // Clipped to the surface: at x = -10 with a 50-wide frame, the destination runs from 0 to 40
    // and the source part from 10 to 50.
    RECT dest { std::max(animation.x, 0), std::max(animation.y, 0), std::min(animation.x + w, surface.GetWidth()),
        std::min(animation.y + h, surface.GetHeight()) };
    if (dest.left >= dest.right || dest.top >= dest.bottom)
        return;
    RECT part { dest.left - animation.x, dest.top - animation.y, dest.right - animation.x, dest.bottom - animation.y };
    sheet.DrawPart(surface, &dest, &part, animation.colourKeyed);
}

void zoltSpritePlayer::DrawTarp(rtzyDirectDrawSurface4& surface)
{
    // The tarpaulin needs both tarpaulin sheets in the table, at indices 21 and 22.
    if (!tarpActive || sheets.size() <= std::size_t(kTarp2Sheet))
        return;
    rtzySprite& edge = *sheets[kTarp1Sheet];
    rtzySprite& fill = *sheets[tarpUseFirstSheet ? kTarp1Sheet : kTarp2Sheet];
    const auto row = [&](rtzySprite& sheet, int frame, int top) {
        const int w = sheet.GetFrameWidth();
        // Rows with no width, or wholly above or below the surface, are skipped.
        if (w <= 0 || top + sheet.GetFrameHeight() <= 0 || top >= surface.GetHeight())
            return;
        for (int left = 0; left < screenWidth; left += w) {
            sheet.m_currentFrame = frame;
            sheet.SetPosition(left, top);
            sheet.Draw(surface, true);
        }
    };
    const int edgeHeight = edge.GetFrameHeight();
    const int fillHeight = fill.GetFrameHeight();
    // The edge row (frame 1 of the first sheet) ends at tarpY, and fill rows stack upward until
    // one reaches the top. With tarpY at 300, an edge 20 high and a fill 64 high, the rows start
    // at 280, then 216, 152, 88, 24 and -40.
    int top = tarpY - edgeHeight;
    row(edge, 1, top);
    if (fillHeight <= 0)
        return;
    while (top > 0) {
        top -= fillHeight;
        row(fill, 0, top);
    }
}

void zoltSpritePlayer::LowerTarp(int speed)
{
    // Lowering starts with the edge at the top and runs until tarpY reaches screenHeight + 80.
    tarpY = 0;
    tarpRaising = false;
    tarpSpeed = speed;
    tarpTarget = screenHeight + kTarpOvershoot;
    tarpUseFirstSheet = true;
    tarpActive = true;
}

void zoltSpritePlayer::RaiseTarp(int speed)
{
    // Raising starts from fully lowered and runs until tarpY is 0 or below.
    tarpY = screenHeight + kTarpOvershoot;
    tarpRaising = true;
    tarpSpeed = speed;
    tarpUseFirstSheet = true;
    tarpActive = true;
}
