#pragma once

// The one player of the mascot's 2D animations over the 3D view, and of the tarpaulin pulled
// down over the screen while the panel works. Animations index one table of every mascot frame,
// built from the 28 mascot sheets in a fixed order; the player owns the animations it is given.
// Main thread only.

#include "zolt/world/AnimatedSprite.h"
#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include <array>
#include <string_view>
#include <vector>

#include "rtzy/Forward.h"

class zoltSpritePlayer : public zoltMessageTarget, public zoltTargetWatcher {
public:
    // The sheets in table order with the first frame each contributes (the counts are those the
    // resources load them with).
    static constexpr std::array<std::string_view, 28> kSheetNames {
        "Hov_0.bmp", "Hov_1.bmp", "Hov_2.bmp", "Hov_3.bmp", "Hov_4a.bmp", "Hov_4b.bmp", "Hov_5a.bmp", "Hov_5b.bmp",
        "Pnt_1.bmp", "Prs_1.bmp", "Prs_2.bmp", "Baz_1.bmp", "Baz_2.bmp", "Baz_3.bmp", "Fly_1.bmp", "Fly_2.bmp",
        "Wrk_1.bmp", "Wrk_2.bmp", "Wrk_3.bmp", "Wrk_4.bmp", "Wrk_sh.bmp", "Tarp1.bmp", "Tarp2.bmp", "Tip1.bmp",
        "Target.bmp", "Expl_lo_8bit.bmp", "Expl_screen.bmp", "Bazquib2.bmp"
    };
    static constexpr int kTarp1Sheet = 21;
    static constexpr int kTarp2Sheet = 22;
    // How far below the screen a lowered tarpaulin's edge goes.
    static constexpr int kTarpOvershoot = 80;

    struct FrameRef {
        int sheet = 0; // index into `sheets`
        int frame = 0; // frame of that sheet
    };

    zoltSpritePlayer();
    ~zoltSpritePlayer() override;
    zoltSpritePlayer(const zoltSpritePlayer&) = delete;
    zoltSpritePlayer& operator=(const zoltSpritePlayer&) = delete;

    // The screen the animations and the tarpaulin cover.
    void SetScreenSize(int width, int height);

    // Finds the 28 sheets in the sprite list and builds the frame table; false when one is
    // missing (the table is then empty).
    bool LoadFrames(const rtzySpriteList& sprites);
    // From the resources' sprite list.
    bool LoadFrames();

    // Takes the animation and gives it the next id; -1 for none.
    int Add(zoltAnimatedSprite* animation, zoltMessageTarget* endOwner);
    zoltAnimatedSprite* Find(int id) const;
    bool IsRunning(int id) const;
    // Marks the animation finished; it goes at the next tick. False when there is none.
    bool Stop(int id);
    bool Stop(zoltAnimatedSprite* animation);

    // CMDDATA_ANIM_END from an animation marks it finished, whatever the message.
    int MessagePump(int message, int data, MsgObject sender) override;
    // The tarpaulin's step, then finished animations are deleted and the others step.
    void Tick();
    // The animations, and the tarpaulin under or over them.
    void Draw(rtzyDirectDrawSurface4* surface);

    void LowerTarp(int speed);
    void RaiseTarp(int speed);
    bool IsTarpDown() const { return tarpY >= tarpTarget; }
    bool IsTarpUp() const { return tarpY <= 0; }

    // A frame of the table, or null for an index outside it.
    const FrameRef* Frame(int index) const;

    std::vector<rtzySprite*> sheets; // not owned
    std::vector<FrameRef> frames;
    zoltObList animations; // owned
    int nextId = 0;
    bool tarpActive = false;
    bool tarpUseFirstSheet = true;
    int tarpY = 0;
    bool tarpRaising = false;
    int tarpSpeed = 0;
    int tarpTarget = 0;
    bool tarpOverAnimations = false;
    int screenWidth = 640;
    int screenHeight = 480;

private:
    // An end owner that goes is no longer told.
    void TargetGone(zoltMessageTarget* target) override;
    void DrawAnimation(rtzyDirectDrawSurface4& surface, zoltAnimatedSprite& animation);
    void DrawTarp(rtzyDirectDrawSurface4& surface);
};
