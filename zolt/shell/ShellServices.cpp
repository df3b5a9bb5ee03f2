/*
 * Holds the one shell services object, made on first use and never freed; its sound hook forwards
 * to the sound manager.
 */
#include "zolt/shell/ShellServices.h"

#include "zolt/world/SoundManager.h"

namespace zolt {

ShellServices& Services()
{
    static auto* services = new ShellServices;
    return *services;
}

ShellServices::ShellServices()
    : playSound([](std::string_view sound, zoltMessageTarget* owner, int data, bool loop) {
        TheSoundManager().Play(sound, owner, data, loop);
    })
{
}

}
