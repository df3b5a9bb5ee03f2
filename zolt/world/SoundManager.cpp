/*
 * Owns DirectSound, the listener and both sound lists, and turns buffer notifications into owner
 * messages. Each plain sound that plays holds one of kSlots slots, each with its own event. A
 * worker thread waits on all the events and queues the index of each one that fires.
 * DeliverNotices hands each queued slot to its owner, dropping notices that no longer stand; the
 * manager is the fallback owner and releases any sound that reports to it. The queue and the
 * delivery list are shared with the thread under m_queueMutex, while the thread never touches the
 * slots.
 */
#include "zolt/world/SoundManager.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectX.h"

#include "platform/dsound/DSound.h"
#include "platform/win32/Threads.h"

#include <algorithm>
#include <span>

zoltSoundManager& TheSoundManager()
{
    // Created on the first call and never deleted here, so its destructor does not run at process
    // exit through this function.
    static auto* manager = new zoltSoundManager;
    return *manager;
}

zoltSoundManager::zoltSoundManager()
{
    zoltTargetWatcher::Register(this);
}

zoltSoundManager::~zoltSoundManager()
{
    zoltTargetWatcher::Unregister(this);
    Close();
}

int zoltSoundManager::Initialize(HWND window)
{
    rtzyDirectX* library = rtzyDirectX::Current();
    const int deviceCount = library != nullptr ? library->GetDirectSoundDeviceCount() : 0;
    DebugLog("\r\n\r\nThere are %u direct sound devices installed in this system.", unsigned(deviceCount));
    for (int i = 0; i < deviceCount; ++i) {
        const rtzyDirectSoundDeviceInfo* device = library->GetDirectSoundDevice(i);
        DebugLog("\r\nSound device %u (%s) (%s)", unsigned(i), device->m_description.c_str(),
            device->m_moduleName.c_str());
    }
    if (library == nullptr)
        return 0;
    directSound = library->CreateDirectSound(0);
    if (!directSound)
        return 0;
    if (dsound::IsSilent(directSound->GetInterface()))
        DebugLog("\r\nNo sound output device: the sounds play silently.");
    if (!directSound->SetCooperativeLevel(window, DSSCL_PRIORITY)) {
        DebugLog("\r\nProblem with m_pDirectSound->SetCooperativeLevel");
        return 0;
    }
    listener = std::make_unique<zoltListener>();
    if (!listener->Create(*directSound))
        return 0;
    listener->Enable(true);

    DebugLog("\r\n\r\n---> There are %u sounds to load.\r\n", unsigned(kPlainSounds.size()));
    if (!LoadSounds(false))
        return 0;
    // 3D sounds are loaded after this call, so only the plain sounds get the volume here.
    SetVolume(soundSetting ? kVolumeOn : kVolumeOff);
    DebugLog("\r\n\r\n---> There are %u 3D sounds to load.\r\n", unsigned(k3DSounds.size()));
    if (!LoadSounds(true))
        return 0;

    for (HANDLE& event : events) {
        // These are auto-reset events: a completed wait on one resets it, so each signal is queued
        // once.
        event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (event == nullptr) {
            DebugLog("\r\n!!! Couldn't create Sound Notifications Event Array");
            return 0;
        }
    }
    slots.fill(nullptr);
    freeSlots = kSlots;

    m_stopping = false;
    DWORD threadId = 0;
    // The thread starts last, once every event exists, because it waits on all of them at once.
    thread = CreateThread(nullptr, 0, SoundNotificationsThread, this, 0, &threadId);
    if (thread == nullptr) {
        DebugLog("\r\n!!! Couldn't create SoundNotificationsThread!");
        return 0;
    }
    DebugLog("\r\n\r\n --> Created SoundNotificationsThread ID:%x ", unsigned(threadId));
    DebugLog("\r\n --> zoltSoundManager::Initialize passed.");
    return 1;
}

bool zoltSoundManager::LoadSounds(bool threeD)
{
    ZyDataStore store;
    if (!store.Open(storeName, true)) {
        DebugLog("\r\nCouldn't Open the Sounds database!");
        return false;
    }
    DebugLog("\r\nOpened the Sounds database!");
    zoltSoundList& list = threeD ? sounds3D : sounds;
    // loadCounter runs across both calls, so plain and 3D ids never collide. A sound that fails to
    // load still uses up its id.
    const auto load = [&](const char* fullName) {
        if (!soundSetting)
            return;
        zoltSound* sound = threeD ? new zolt3DSound : new zoltSound;
        if (sound->LoadFromDataStore(store, *directSound, fullName, loadCounter++))
            list.AddTail(sound);
        else
            delete sound;
    };
    // Every name is a step of the start-up display, loaded or not, 3D sounds as plain ones.
    for (const char* fullName : threeD ? std::span<const char* const>(k3DSounds) : std::span<const char* const>(kPlainSounds)) {
        load(fullName);
        if (progressStep)
            progressStep();
    }
    store.Close();
    return true;
}

void zoltSoundManager::Close()
{
    // The thread is stopped first, so it no longer waits on the events closed below.
    StopThread();
    sounds.DeleteAll();
    sounds3D.DeleteAll();
    listener.reset();
    directSound.reset();
    for (HANDLE& event : events) {
        if (event != nullptr)
            CloseHandle(event);
        event = nullptr;
    }
    slots.fill(nullptr);
    freeSlots = 0;
    std::lock_guard lock(m_queueMutex);
    m_queue.clear();
    m_delivering.clear();
}

void zoltSoundManager::StopThread()
{
    if (thread == nullptr)
        return;
    // The thread waits on the 64 slot events (all a wait can take): the stop flag goes first,
    // then any event wakes it.
    m_stopping = true;
    SetEvent(events[0]);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
}

DWORD zoltSoundManager::SoundNotificationsThread(LPVOID parameter)
{
    auto* self = static_cast<zoltSoundManager*>(parameter);
    for (;;) {
        const DWORD result = WaitForMultipleObjects(kSlots, self->events.data(), FALSE, INFINITE);
        // The flag is checked before the index is queued, so the wake-up sent by StopThread is
        // never delivered as a notice.
        if (self->m_stopping)
            break;
        // A result past the last event index, such as WAIT_FAILED, ends the thread.
        if (result >= WAIT_OBJECT_0 + DWORD(kSlots))
            break;
        std::lock_guard lock(self->m_queueMutex);
        self->m_queue.push_back(int(result - WAIT_OBJECT_0));
    }
    return 1;
}

int zoltSoundManager::Play(std::string_view name, zoltMessageTarget* owner, int data, bool loop)
{
    zoltSound* sound = GetSound(name, owner, data, loop);
    if (sound == nullptr) {
        DebugLog("\r\nzoltSoundManager::Play Couldn't GetSound");
        return 0;
    }
    // The sound starts over from its beginning even if its buffer was playing, since GetSound
    // refuses only one marked busy.
    if (!sound->Play(loop, true)) {
        // A sound that did not start would hold its slot for ever.
        ReleaseSound(sound);
        return 0;
    }
    return 1;
}

zoltSound* zoltSoundManager::GetSound(std::string_view name, zoltMessageTarget* owner, int data, bool loop)
{
    zoltSound* sound = sounds.Find(name);
    // A plain sound plays for one owner at a time: while it is busy, a second request fails
    // instead of sharing the slot.
    if (sound == nullptr || sound->busy)
        return nullptr;
    if (!AllocateEvent(sound, owner, data, loop)) {
        DebugLog("\r\npSound->AllocateEvent failed");
        return nullptr;
    }
    sound->busy = 1;
    return sound;
}

int zoltSoundManager::AllocateEvent(zoltSound* sound, zoltMessageTarget* owner, int data, bool loop)
{
    if (sound == nullptr || freeSlots == 0)
        return 0;
    const auto free = std::find(slots.begin(), slots.end(), nullptr);
    if (free == slots.end())
        return 0;
    const int slot = int(free - slots.begin());
    slots[std::size_t(slot)] = sound;
    --freeSlots;
    sound->eventIndex = slot;
    // Whatever the slot's last sound left behind is not this sound's notice.
    ResetEvent(events[std::size_t(slot)]);
    DropQueued(slot);
    // Without an owner, the manager itself receives the notice, and its MessagePump releases the
    // sound.
    zoltMessageTarget* target = owner != nullptr ? owner : this;
    target->WatchLifetime();
    if (!sound->SetStopNotification(events[std::size_t(slot)], target, data, loop)) {
        DebugLog("\r\nzoltSoundManager::AllocateEvent, SetStopNotification failed");
        // The slot is given back, or every failure would keep one.
        FreeEvent(sound);
        return 0;
    }
    return 1;
}

void zoltSoundManager::FreeEvent(zoltSound* sound)
{
    // A sound without a slot (eventIndex -1) is left as it is, so freeing twice changes freeSlots
    // only once.
    if (sound == nullptr || sound->eventIndex < 0 || sound->eventIndex >= kSlots)
        return;
    const int slot = sound->eventIndex;
    slots[std::size_t(slot)] = nullptr;
    ++freeSlots;
    DropQueued(slot);
    // The buffer no longer signals the slot's event, which the next sound may hold.
    if (rtzyDirectSoundBuffer* buffer = sound->Buffer())
        buffer->SetNotificationPositions(0, nullptr);
    sound->eventIndex = -1;
    sound->owner = nullptr;
    sound->data = 0;
}

int zoltSoundManager::ReleaseSound(zoltSound* sound)
{
    if (sound == nullptr)
        return 1;
    FreeEvent(sound);
    sound->busy = 0;
    return 1;
}

int zoltSoundManager::Stop(std::string_view name)
{
    zoltSound* sound = sounds.Find(name);
    // -1 means there is no such sound or it holds no slot; otherwise the slot index is returned.
    if (sound == nullptr)
        return -1;
    const auto held = std::find(slots.begin(), slots.end(), sound);
    if (held == slots.end())
        return -1;
    const int slot = int(held - slots.begin());
    sound->Stop();
    // A looping sound's notice fires on the stop. One stopped before its notice point would
    // never be noticed and stay busy: its notice is queued now, unless it is waiting already.
    if (sound->noticeOffset != DSBPN_OFFSETSTOP) {
        std::lock_guard lock(m_queueMutex);
        const bool waiting = std::find(m_queue.begin(), m_queue.end(), slot) != m_queue.end()
            || std::find(m_delivering.begin(), m_delivering.end(), slot) != m_delivering.end();
        if (!waiting)
            m_queue.push_back(slot);
    }
    return slot;
}

zolt3DSound* zoltSoundManager::Get3DSound(std::string_view name)
{
    return static_cast<zolt3DSound*>(sounds3D.Find(name));
}

bool zoltSoundManager::SetVolume(LONG newVolume)
{
    volume = newVolume;
    bool all = true;
    // newVolume is stored even when some sound refuses it, and the result is false if any sound
    // did.
    for (zoltSoundList* list : { &sounds, &sounds3D }) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* sound = static_cast<zoltSound*>(list->GetNext(pos));
            if (sound != nullptr && !sound->SetVolume(newVolume))
                all = false;
        }
    }
    return all;
}

int zoltSoundManager::MessagePump(int, int, MsgObject sender)
{
    // Only the manager's own sounds are released: a sender of another kind is left alone.
    auto* sound = sender.As<zoltSound>();
    // 3D sounds are not in this list, so a notice naming one releases nothing.
    if (sound != nullptr && sounds.CObList::Find(sound) != nullptr)
        ReleaseSound(sound);
    return 1;
}

int zoltSoundManager::DeliverNotices()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_delivering.insert(m_delivering.end(), m_queue.begin(), m_queue.end());
        m_queue.clear();
    }
    // One at a time: an owner's handler may release or play sounds, which drops notices of the
    // slots it frees or takes from what is still to come.
    int delivered = 0;
    for (;;) {
        int slot = -1;
        {
            // The lock is held only to pop, not during NotifyOwner, so a handler that calls
            // DropQueued or Stop can take the mutex itself.
            std::lock_guard lock(m_queueMutex);
            if (m_delivering.empty())
                break;
            slot = m_delivering.front();
            m_delivering.pop_front();
        }
        NotifyOwner(slot);
        ++delivered;
    }
    return delivered;
}

void zoltSoundManager::NotifyOwner(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    zoltSound* sound = slots[std::size_t(slot)];
    if (sound == nullptr || sound->owner == nullptr || !NoticeStands(*sound))
        return;
    sound->owner->MessagePump(CMDMSG_SOUND_STOPPED, sound->data, sound);
}

bool zoltSoundManager::NoticeStands(zoltSound& sound) const
{
    if (!sound.IsPlaying())
        return true;
    // A looping sound is noticed only on its stop, so a signal while it still plays does not
    // stand.
    if (sound.noticeOffset == DSBPN_OFFSETSTOP)
        return false;
    rtzyDirectSoundBuffer* buffer = sound.Buffer();
    DWORD play = 0;
    DWORD write = 0;
    // A position that cannot be read counts as standing, so the owner still gets the notice.
    if (buffer == nullptr || buffer->GetInterface()->GetCurrentPosition(&play, &write) < 0)
        return true;
    // Example: with a notice at 42600 and the play cursor at 30000, the signal is dropped; with
    // the cursor at 42700, it stands.
    return play >= sound.noticeOffset;
}

void zoltSoundManager::DropQueued(int slot)
{
    std::lock_guard lock(m_queueMutex);
    // Both the pending queue and the delivery list lose the slot, so a notice already taken from
    // the thread but not yet delivered is dropped too.
    std::erase(m_queue, slot);
    std::erase(m_delivering, slot);
}

void zoltSoundManager::TargetGone(zoltMessageTarget* target)
{
    // The manager takes the sound over, so the notice still frees its slot.
    for (zoltSound* sound : slots) {
        if (sound != nullptr && sound->owner == target)
            sound->owner = this;
    }
}
