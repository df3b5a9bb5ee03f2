#pragma once

// The mascot's animations of the delete sequence, as scripts of the sprite player (the frame
// numbers are those of its table of 282 frames, sheet after sheet in its order).

#include "zolt/world/AnimatedSprite.h"

namespace zolt::deletion {

// The porter flutters where the pointer was, then zooms away.
zoltSpriteScript Flutter();
zoltSpriteScript Zoom();
// The walker comes in from the left with his launcher and stops in his aiming pose, staying on
// screen (the script ends with the abort word); firing shoots and walks him off to the left;
// leaving walks him off without a shot.
zoltSpriteScript WalkerIn();
zoltSpriteScript WalkerFiring();
zoltSpriteScript WalkerLeaving();
// The porter waiting at the item while the question is open; loops until stopped.
zoltSpriteScript Waiting();
// The explosion at the item, and the dust over the whole screen (loops until stopped).
zoltSpriteScript Blast();
zoltSpriteScript Backdrop();
// The workman walks in to the middle and stays; pulls the tarpaulin down (loops until another
// script); rests and stays; drills at the item (loops until another script); walks off.
zoltSpriteScript WorkmanIn();
zoltSpriteScript WorkmanPulling();
zoltSpriteScript WorkmanResting();
zoltSpriteScript WorkmanDrilling();
zoltSpriteScript WorkmanLeaving();

// The first frame of a sheet of the player's table; -1 for a name not in it.
int FirstFrame(std::string_view sheet);

}
