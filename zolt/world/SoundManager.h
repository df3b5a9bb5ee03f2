#pragma once

// The 3D browser's sound system. It opens the sound device, keeps the listener, loads the plain
// and the 3D sounds from the store "Sounds" and plays plain sounds by name, each bound while it
// plays to one of 64 notification slots whose event fires when the sound (nearly) ends or, for a
// looping sound, when it is stopped. The owner then gets CMDMSG_SOUND_STOPPED with its data word
// and the sound, and releases it.
//
// Threads: a notification thread waits on the 64 events and only queues the slot that fired;
// DeliverNotices, called by the main loop, hands the queued notices to their owners on the main
// thread in the order they fired. Everything else, the slot table included, is main-thread
// state. An owner that is destroyed while its sound plays loses its notice: the manager takes
// the sound over and releases it when the notice comes. Close (and the destructor) stops the
// thread and waits for it.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/Sound.h"

#include "platform/win32/Types.h"

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "rtzy/Forward.h"

// The sound the mascot's scripts skid with.
inline constexpr const char* kSkidSound = "12_skid_11-8";

class zoltSoundManager : public zoltMessageTarget, public zoltTargetWatcher {
public:
    static constexpr int kSlots = 64;
    static constexpr LONG kVolumeOn = 0;
    static constexpr LONG kVolumeOff = -10000;
    static constexpr int kListenerFormat = 44216;
    static constexpr std::array<const char*, 27> kPlainSounds {
        "34_tarp_loop_22-16.wav", "06_click_22-16.wav", "07_flutter_22-16.wav", "08_zoom_11-16.wav",
        "12_skid_11-8.wav", "13_wind_end_22-16.wav", "13_wind_loop_22-16.wav", "13_wind_start_22-16.wav",
        "14_pasteclick_11-16.wav", "15_shutter_44-8.wav", "17_collide_22-16.wav", "18_flip_end_44-8.wav",
        "18_flip_loop_44-8.wav", "18_flip_start_44-8.wav", "19_spin_end_22-16.wav", "19_spin_loop_22-16.wav",
        "19_spin_start_22-16.wav", "20_drill_22-16.wav", "27_applause_end_22-16.wav", "27_applause_loop_22-16.wav",
        "27_applause_start_22-16.wav", "29_lcd_11-16.wav", "32_slide_22-16.wav", "33_numclick_22-8.wav",
        "05_boomsmash_44-8.wav", "23_elev_run_start_22-16.wav", "21_bell_22-16.wav"
    };
    static constexpr std::array<const char*, 17> k3DSounds {
        "37_wdoor_open_22-16.wav", "16_rip_22-16.wav", "21_bell_22-16.wav", "22_elev_door_close_22-16.wav",
        "22_elev_door_open_22-16.wav", "23_elev_run_end_22-16.wav", "23_elev_run_loop_22-16.wav",
        "23_elev_run_start_22-16.wav", "25_fire1_loop_11-16.wav", "35_vidcycle_22-16.wav",
        "36_wdoor_close_22-16.wav", "02_loop_cricket_22-8.wav", "02_loop_cricket_22-8.wava",
        "02_loop_cricket_22-8.wavb", "02_loop_cricket_22-8.wavc", "02_loop_cricket_22-8.wavd",
        "02_loop_cricket_22-8.wave"
    };

    zoltSoundManager();
    ~zoltSoundManager() override;
    zoltSoundManager(const zoltSoundManager&) = delete;
    zoltSoundManager& operator=(const zoltSoundManager&) = delete;

    // Opens device 0 of the library's list, the listener and the sounds, then starts the
    // notification thread; 1, or 0 after a log line.
    int Initialize(HWND window);
    // Stops the thread and frees every sound, the listener and the device (also done by the
    // destructor). The manager can be initialised again.
    void Close();

    // Plays a plain sound from the start; the owner (the manager itself when null) gets the stop
    // notice. 1 when it started; 0, logged, when it is unknown, busy or no slot is free.
    int Play(std::string_view name, zoltMessageTarget* owner, int data, bool loop);
    // The plain sound of that name bound to a slot and busy; null when unknown, busy or no slot.
    zoltSound* GetSound(std::string_view name, zoltMessageTarget* owner, int data, bool loop);
    int AllocateEvent(zoltSound* sound, zoltMessageTarget* owner, int data, bool loop);
    void FreeEvent(zoltSound* sound);
    // Frees the sound's slot; it may then play again. 1.
    int ReleaseSound(zoltSound* sound);
    // Stops the plain sound of that name; its slot, or -1 when unknown or holding none.
    int Stop(std::string_view name);
    zolt3DSound* Get3DSound(std::string_view name);
    // Sets the volume on every sound of both lists; true when all took it.
    bool SetVolume(LONG newVolume);
    // Whatever the message: releases the sending sound. 1.
    int MessagePump(int message, int data, MsgObject sender) override;
    bool GetState(int, bool*) override { return false; }
    // Props let go of their sounds with this; nothing to do. 1.
    int ReturnSound(zoltSound*) { return 1; }

    // Main thread: the queued notices to their owners, in order; how many were delivered.
    int DeliverNotices();
    // Main thread: slot i's notice to its sound's owner.
    void NotifyOwner(int slot);

    // Started before Initialize's loading by the caller's settings: [Render] Sound, and one
    // step of the start-up progress display per sound name, plain and 3D.
    bool soundSetting = true;
    std::function<void()> progressStep;
    // The store the sounds come from (a host path relative to the program's folder).
    std::string storeName = "Sounds";

    std::unique_ptr<rtzyDirectSound> directSound;
    std::unique_ptr<zoltListener> listener;
    zoltSoundList sounds;
    zoltSoundList sounds3D;
    LONG volume = 0;
    int loadCounter = 0;
    HANDLE thread = nullptr;
    std::array<HANDLE, kSlots> events {};
    std::array<zoltSound*, kSlots> slots {};
    int freeSlots = 0;

private:
    static DWORD SoundNotificationsThread(LPVOID parameter);
    void TargetGone(zoltMessageTarget* target) override;
    bool LoadSounds(bool threeD);
    // The notice still stands: the sound in the slot has stopped or passed its notice point
    // (a notice can outlive the binding it was armed for).
    bool NoticeStands(zoltSound& sound) const;
    void DropQueued(int slot);
    void StopThread();

    std::mutex m_queueMutex;
    std::deque<int> m_queue; // slots whose event fired, oldest first
    std::deque<int> m_delivering; // taken from the queue by DeliverNotices, not yet delivered
    std::atomic<bool> m_stopping { false };
};

// The program's one sound manager (never destroyed; the main object closes it at shutdown).
zoltSoundManager& TheSoundManager();
