#pragma once

// DirectSound's types by name, for headers that only pass them around.

struct IDirectSound;
struct IDirectSound3DBuffer;
struct IDirectSound3DListener;
struct IDirectSoundBuffer;
struct IDirectSoundNotify;

namespace dsound {
class SoundBuffer;
class SoundDevice;
}
