/*
 * Runs the lobby's video wall on one prop element. Create marks the element with the wall's pick
 * code, builds a script word list from the nine slides and starts the screen script on it, which
 * Tick then drives. OnPick passes a pick of that same element on to the lobby as a sponsor
 * message.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/VideoWall.h"

#include "zolt/building/Lobby.h"

#include "zolt/world/PropElement.h"

#include <limits>

bool zoltVideoWall::Create(zoltLobby* theLobby, zoltPropElement* onElement)
{
    lobby = theLobby;
    owner = theLobby;
    element = onElement;
    if (element != nullptr)
        element->kind = kPickVideoWall;
    // For ever: each picture's value, the chime, the picture, five seconds.
    m_words = { 2, std::numeric_limits<std::int32_t>::max() };
    for (const Slide& slide : kSlides)
        m_words.insert(m_words.end(),
            { 4, slide.value, 6, ScriptText(kChime), 5, ScriptText(slide.texture), 3, kPictureTime });
    // Each slide adds eight words, so the list holds 2 + 9 × 8 + 1 = 75 words.
    m_words.push_back(1);
    script.Attach(element, this);
    script.Start(m_words);
    return true;
}

void zoltVideoWall::Tick()
{
    script.Tick();
}

bool zoltVideoWall::OnPick(zoltPropElement* picked, int)
{
    // A null lobby refuses the pick, and so does the right element once its kind no longer carries
    // the wall's pick code.
    if (picked == nullptr || picked != element || picked->kind != kPickVideoWall || lobby == nullptr)
        return false;
    lobby->MessagePump(SCENEMSG_LOBBY_SPONSOR, 1, this);
    return true;
}
