#pragma once

// The 3D browser's sounds: a plain sound (one buffer, played by name through the sound manager,
// which binds it to a notification slot while it is busy), a positional 3D sound (no slot; its
// users place, play and stop it), the listener on the primary buffer, and the owning list that
// finds a sound by name.

#include "zolt/world/ObList.h"

#include "rtzy/rtzyDirectSound.h"

#include "platform/d3drm/D3DRMTypes.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "rtzy/Forward.h"
#include "zolt/world/Forward.h"

class zoltSound : public CObject {
public:
    // Notices of a sound that does not loop come this many bytes before its end, so the next
    // sound of a chain can start without a gap.
    static constexpr int kNoticeLead = 1500;
    static constexpr int kShortNoticeOffset = 10;

    zoltSound();
    ~zoltSound() override;

    // Unless restart is set, a sound that is playing is left alone (false). Otherwise plays from
    // the start, looping when asked.
    virtual bool Play(bool loop, bool restart);
    virtual bool Stop();
    virtual bool IsPlaying();
    virtual bool SetVolume(LONG volume);
    // Keeps the owner and data word and arms the one notification on the event: when a looping
    // sound is stopped, else kNoticeLead bytes before the end (byte kShortNoticeOffset of a sound
    // no longer than kNoticeLead).
    bool SetStopNotification(HANDLE event, zoltMessageTarget* newOwner, int newData, bool loop);
    // Where the armed notification lies (DSBPN_OFFSETSTOP for a looping sound).
    static DWORD NoticeOffset(int length, bool loop);
    // Loads the record named by the full name up to its first "."; false, with a log line, when
    // the record is missing or is no WAVE image, or the buffer cannot be made.
    virtual bool LoadFromDataStore(ZyDataStore& store, rtzyDirectSound& directSound, std::string_view fullName, int newId);

    // The buffer that plays (the 3D buffer of a 3D sound).
    virtual rtzyDirectSoundBuffer* Buffer() const { return buffer.get(); }

    std::string name;
    std::unique_ptr<rtzyDirectSoundBuffer> buffer;
    int id = -1;
    zoltMessageTarget* owner = nullptr;
    int data = 0;
    int busy = 0;
    int eventIndex = -1;
    int length = 0;
    DWORD noticeOffset = DSBPN_OFFSETSTOP; // as last armed

protected:
    static bool CopyWaveformData(rtzyDirectSoundBuffer& target, std::span<const std::uint8_t> wave);
};

class zolt3DSound : public zoltSound {
public:
    // Full volume, normal mode, a cone of 180 degrees facing +x, from the start.
    bool Play(bool loop);
    bool Play(bool loop, bool restart) override { return Play(loop); }
    bool Stop() override;
    bool SetRelativePosition(float dx, float dy, float dz, const D3DVECTOR& base);
    bool SetPosition(float x, float y, float z, DWORD apply);
    bool SetMinDistance(float distance);
    bool SetMaxDistance(float distance);
    bool SetConeOutsideVolume(LONG volume);
    // The full name's last character joins the name unless it is the "v" of ".wav", so several
    // sounds can share one record ("x.wava" is named "xa").
    bool LoadFromDataStore(ZyDataStore& store, rtzyDirectSound& directSound, std::string_view fullName, int newId) override;

    rtzyDirectSoundBuffer* Buffer() const override { return buffer3D.get(); }

    std::unique_ptr<rtzyDirectSound3DBuffer> buffer3D;
};

class zoltListener : public CObject {
public:
    // The primary buffer in 44.1 kHz 16-bit stereo and its listener; false, logged, when either
    // cannot be had.
    bool Create(rtzyDirectSound& directSound);
    // On plays the primary buffer (looping), off stops it.
    bool Enable(bool on);
    bool SetPosition(const D3DVECTOR& position);
    bool SetOrientation(const D3DVECTOR& front, const D3DVECTOR& top);
    bool CommitDeferredSettings();

    std::unique_ptr<rtzyDirectSound3DListener> listener;
    int enabled = 0;
};

// The wave format a listener code names: rate code * 1000 + channels * 100 + bits.
WAVEFORMATEX WaveFormatFromCode(int code);

class zoltSoundList : public zoltObList {
public:
    // The first sound of exactly that name, else null and a log line.
    zoltSound* Find(std::string_view name) const;
    zoltSound* Find(int id) const;
};
