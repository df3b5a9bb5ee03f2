/*
 * Implements the panel's sound interface by forwarding each call to the global sound manager.
 * Manager() hands out one shared instance, made on the first call.
 */
#include "zolt/shell/PanelSounds.h"

#include "zolt/world/Sound.h"
#include "zolt/world/SoundManager.h"

namespace {

class ManagerSounds final : public zoltPanelSounds {
public:
    void Play(std::string_view name, zoltMessageTarget* owner, int data, bool loop) override
    {
        TheSoundManager().Play(name, owner, data, loop);
    }
    void Stop(std::string_view name) override { TheSoundManager().Stop(name); }
    void Release(MsgObject sound) override
    {
        // A null sound object is ignored; any other is released as a zoltSound.
        if (sound)
            TheSoundManager().ReleaseSound(sound.As<zoltSound>());
    }
};

}

zoltPanelSounds& zoltPanelSounds::Manager()
{
    // The object is made on the first call and never deleted, so every call returns the same
    // instance.
    static auto* sounds = new ManagerSounds;
    return *sounds;
}
