#pragma once

// The demonstration program's types by name.

namespace mirrin {

class MirrinApp;
class rtzyDirect3D2;
class rtzyDirect3DDevice2;
class rtzyDirect3DRMDevice2;
class rtzyDirectDraw2;
class rtzyDirectDrawSurface3;
class rtzyDirectX;
class rtzySprite;
class zoltMain;
struct D3DDeviceDesc5;
struct rtzyDirect3DDeviceInfo;

} // namespace mirrin
