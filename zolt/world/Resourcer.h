#pragma once

// The 3D browser's shelf of shared things, `TheResourcer()`: everything loaded once from the
// artwork stores and the model files (prop groups, textures, DIBs, sprites, models), the list of
// collidable mesh elements of every built place, and the handles the main object deposits.

#include "zolt/world/Dib.h"
#include "zolt/world/ObList.h"
#include "zolt/world/PropGroup.h"

#include "rtzy/rtzySprite.h"
#include "rtzy/rtzyTexture.h"

class rtzyDirectDraw4;
class rtzyDirectDrawSurface4;
class rtzyViewport;

class zoltResourcer : public CObject {
public:
    zoltResourcer() = default;
    zoltResourcer(const zoltResourcer&) = delete;
    zoltResourcer& operator=(const zoltResourcer&) = delete;

    GroupList groups; // owned
    rtzyTextureList textures; // owned; a missing texture is loaded from the store it names
    DIBList dibs;
    rtzySpriteList sprites;
    zoltObList models; // zoltModel masters
    zoltObList elements; // the collidable elements of every built place; never owning

    // Deposited by the main object's set-up; not owned. The viewport is replaced whenever it is
    // made again; its camera is the user's.
    rtzyDirectDraw4* directDraw = nullptr;
    rtzyViewport* viewport = nullptr;
    rtzyDirectDrawSurface4* backSurface = nullptr;
    rtzyDirectDrawSurface4* frontSurface = nullptr;
};

// The program's one resourcer (never destroyed, so exit handlers may still use it).
zoltResourcer& TheResourcer();
