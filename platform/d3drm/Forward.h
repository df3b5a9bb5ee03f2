#pragma once

// Direct3D's and Retained Mode's types by name, for headers that only pass them around.

class IDirect3D3;
class IDirect3DDevice3;
class IDirect3DRM3;
class IDirect3DRMDevice3;
class IDirect3DRMFrame3;
class IDirect3DRMLight;
class IDirect3DRMMaterial2;
class IDirect3DRMMesh;
class IDirect3DRMMeshBuilder3;
class IDirect3DRMTexture;
class IDirect3DRMTexture3;
class IDirect3DRMViewport2;
class IDirect3DRMWrap;
