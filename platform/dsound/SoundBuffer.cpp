/*
 * Implements the sound buffer, 3D buffer, notify and listener interfaces on top of a Voice that
 * the device's mixer reads. Each call checks its arguments first, then runs its body through
 * Guarded, which brings a clock-driven device up to date, holds the device lock and delivers the
 * events collected once the lock is released. 3D and listener setters edit a pending copy:
 * immediate ones also write the live value, and deferred ones wait for CommitDeferredSettings,
 * which walks every buffer of the device. Lock and Unlock hand out a staging copy of the data
 * rather than the data itself.
 */
#include "platform/dsound/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dsound/SoundDevice.h"

namespace dsound {
namespace {

// Runs f under the device lock after bringing the device up to the clock; signals afterwards.
template<class F>
HRESULT Guarded(SoundDevice* device, F&& f)
{
    // Advance takes its own lock and sends its own events, so it runs before this lock is taken;
    // the body then sees cursors and stop states as of now.
    device->Advance();
    std::vector<HANDLE> signals;
    HRESULT hr;
    {
        std::lock_guard lock(device->Lock());
        // The body appends any events it reaches, such as Stop's stop notifications, to signals
        // and returns the call's result.
        hr = f(signals);
    }
    // Events go out with the lock released, so the signal hook or SetEvent runs without holding
    // it.
    SoundDevice::Signal(signals);
    return hr;
}

bool Finite(float v)
{
    // Rejects NaN and both infinities; every vector and distance setter uses it.
    return std::isfinite(v);
}

} // namespace

SoundBuffer::SoundBuffer(SoundDevice* device, const DSBUFFERDESC& desc, const WAVEFORMATEX& format)
    : m_device(device)
{
    // Balanced by the Release in the destructor, so the device outlives every buffer it made.
    m_device->AddRef();
    m_voice.flags = desc.dwFlags;
    m_voice.format = format;
    // The primary buffer gets no samples. For silence, 8-bit PCM is unsigned with its midpoint at
    // 0x80, and 16-bit PCM is signed with silence at 0.
    if (!Primary())
        m_voice.data.assign(desc.dwBufferBytes, format.wBitsPerSample == 8 ? 0x80 : 0);
}

SoundBuffer::~SoundBuffer()
{
    {
        // The voice leaves the mixer under the lock, so a mix running on another thread never
        // reads a destroyed voice.
        std::lock_guard lock(m_device->Lock());
        m_device->GetMixer().Remove(&m_voice);
    }
    // Forget takes the device lock itself, so it runs after the block above has released it; the
    // device reference is dropped last because both calls still need the device.
    m_device->Forget(this);
    m_device->Release();
}

ULONG SoundBuffer::Release()
{
    // fetch_sub returns the count before the decrement, so subtracting 1 gives the count left; the
    // call that takes it to 0 deletes the buffer.
    ULONG left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT SoundBuffer::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Each extra interface needs its capability flag: the 3D buffer and notify interfaces only on
    // secondary buffers, the listener only on the primary buffer. For the listener it is the
    // embedded Listener that is returned, and its references forward to this buffer.
    if (iid == IID_IUnknown || iid == IID_IDirectSoundBuffer) {
        *out = static_cast<IDirectSoundBuffer*>(this);
    } else if (iid == IID_IDirectSound3DBuffer && !Primary() && (m_voice.flags & DSBCAPS_CTRL3D)) {
        *out = static_cast<IDirectSound3DBuffer*>(this);
    } else if (iid == IID_IDirectSound3DListener && Primary() && (m_voice.flags & DSBCAPS_CTRL3D)) {
        *out = static_cast<IDirectSound3DListener*>(&m_listener);
    } else if (iid == IID_IDirectSoundNotify && !Primary() && (m_voice.flags & DSBCAPS_CTRLPOSITIONNOTIFY)) {
        *out = static_cast<IDirectSoundNotify*>(this);
    } else {
        return E_NOINTERFACE;
    }
    // Only reached on success; a refusal leaves *out null and adds no reference.
    AddRef();
    return S_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        *status = (m_voice.playing ? DSBSTATUS_PLAYING : 0) | (m_voice.playing && m_voice.looping ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    });
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
    DWORD* secondBytes, DWORD flags)
{
    if (!first || !firstBytes)
        return DSERR_INVALIDPARAM;
    *first = nullptr;
    *firstBytes = 0;
    if (second)
        *second = nullptr;
    if (secondBytes)
        *secondBytes = 0;
    // The primary buffer can never be locked; the error only depends on which cooperative level
    // was set.
    if (Primary())
        return m_device->CooperativeLevel() == DSSCL_WRITEPRIMARY ? DSERR_UNSUPPORTED : DSERR_PRIOLEVELNEEDED;
    return Guarded(m_device, [&](auto&) -> HRESULT {
        const DWORD size = static_cast<DWORD>(m_voice.data.size());
        // Only one Lock may be outstanding; Unlock clears the flag.
        if (m_locked)
            return DSERR_INVALIDCALL;
        if (flags & DSBLOCK_ENTIREBUFFER)
            offset = 0, bytes = size;
        // The flag replaces offset, including the one ENTIREBUFFER set, with the play cursor in
        // bytes; bytes is left as given.
        if (flags & DSBLOCK_FROMWRITECURSOR)
            offset = m_voice.PlayByte();
        // bytes may not exceed the buffer, so the wrapped part never runs past the start again.
        if (offset >= size || bytes == 0 || bytes > size)
            return DSERR_INVALIDPARAM;
        // Splits a request that runs past the end. Example: size 1000, offset 900 and bytes 300
        // give one = 100 from the tail and two = 200 from the start.
        const DWORD one = std::min(bytes, size - offset);
        const DWORD two = bytes - one;
        // A wrapping lock needs both second-part pointers; otherwise it fails with nothing locked.
        if (two && (!second || !secondBytes))
            return DSERR_INVALIDPARAM;
        m_staging.assign(m_voice.data.begin() + offset, m_voice.data.begin() + offset + one);
        // The staging copy holds the tail and then the head, contiguous, so the second pointer is
        // staging + one; in the example that is bytes 900..999 followed by 0..199.
        m_staging.insert(m_staging.end(), m_voice.data.begin(), m_voice.data.begin() + two);
        *first = m_staging.data();
        *firstBytes = one;
        if (two) {
            *second = m_staging.data() + one;
            *secondBytes = two;
        }
        // Kept so that Unlock knows where each part goes back and how large each part may be.
        m_lockOffset = offset, m_lockFirst = one, m_lockSecond = two;
        m_locked = true;
        return DS_OK;
    });
}

HRESULT SoundBuffer::Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes)
{
    return Guarded(m_device, [&](auto&) -> HRESULT {
        // Only the pointers Lock handed out are accepted, and each size may be at most what was
        // locked.
        if (!m_locked || first != m_staging.data() || firstBytes > m_lockFirst)
            return DSERR_INVALIDPARAM;
        if (second && (second != m_staging.data() + m_lockFirst || secondBytes > m_lockSecond))
            return DSERR_INVALIDPARAM;
        // Writes back only the counts given, so a caller may commit less than it locked; data past
        // firstBytes stays as it was.
        std::memcpy(m_voice.data.data() + m_lockOffset, m_staging.data(), firstBytes);
        // A null second pointer drops the wrapped part without writing it.
        if (second && secondBytes)
            std::memcpy(m_voice.data.data(), m_staging.data() + m_lockFirst, secondBytes);
        m_locked = false;
        // The pointers from Lock are invalid from here on.
        m_staging.clear();
        return DS_OK;
    });
}

// The priority argument is ignored.
HRESULT SoundBuffer::Play(DWORD reserved, DWORD, DWORD flags)
{
    if (reserved != 0)
        return DSERR_INVALIDPARAM;
    // A cooperative level of 0 means SetCooperativeLevel has not yet succeeded.
    if (m_device->CooperativeLevel() == 0)
        return DSERR_PRIOLEVELNEEDED;
    // The primary buffer can only be played looping.
    if (Primary() && !(flags & DSBPLAY_LOOPING))
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        // The cursor is left where it is, so Play after Stop resumes rather than restarting.
        m_voice.playing = true;
        m_voice.looping = (flags & DSBPLAY_LOOPING) != 0;
        m_device->GetMixer().Add(&m_voice);
        return DS_OK;
    });
}

HRESULT SoundBuffer::Stop()
{
    return Guarded(m_device, [&](auto& signals) {
        // Only a playing voice is stopped, so stopping twice reports the stop notifications once.
        if (m_voice.playing)
            Mixer::Stop(m_voice, signals);
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD offset)
{
    if (Primary())
        return DSERR_INVALIDCALL;
    return Guarded(m_device, [&](auto&) -> HRESULT {
        if (offset >= m_voice.data.size())
            return DSERR_INVALIDPARAM;
        // Rounds down to a whole frame and clears the fraction of the 32.32 cursor. Example: with
        // 16-bit stereo (4-byte frames), offset 1002 gives frame 250, which reads back as byte
        // 1000.
        m_voice.cursor = static_cast<std::uint64_t>(offset / m_voice.FrameBytes()) << 32;
        return DS_OK;
    });
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write)
{
    return Guarded(m_device, [&](auto&) -> HRESULT {
        // The primary buffer always reports position 0.
        const DWORD pos = Primary() ? 0 : m_voice.PlayByte();
        if (play)
            *play = pos;
        if (write) {
            // the write cursor runs ahead of the play cursor by about 10 ms while playing
            DWORD ahead = m_voice.playing ? (m_voice.format.nAvgBytesPerSec / 100 / m_voice.FrameBytes()) * m_voice.FrameBytes() : 0;
            // A size of 1 for the primary buffer makes its write cursor 0; the modulo wraps a
            // cursor that passes the end back to the start.
            DWORD size = Primary() ? 1 : static_cast<DWORD>(m_voice.data.size());
            *write = size ? (pos + ahead) % size : 0;
        }
        return DS_OK;
    });
}

namespace {
bool ValidFormat(const WAVEFORMATEX& f)
{
    // The same checks CreateSoundBuffer applies to secondary formats: PCM, one or two channels, 8
    // or 16 bits, a rate within the allowed range, and a block align of channels times bytes per
    // sample (2 channels of 16 bits give 4).
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) && (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN && f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}
} // namespace

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX* format)
{
    // Only the primary buffer takes a format; a bad format is reported before a cooperative level
    // that is too low.
    if (!Primary())
        return DSERR_INVALIDCALL;
    if (!format || !ValidFormat(*format))
        return DSERR_BADFORMAT;
    if (m_device->CooperativeLevel() < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    return Guarded(m_device, [&](auto&) {
        m_voice.format = *format; // the mix keeps the output's own rate; programs only read this back
        return DS_OK;
    });
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written)
{
    // Either output may be null but not both; written always reports the full structure size, even
    // when format is null.
    if (!format && !written)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) -> HRESULT {
        const DWORD need = sizeof(WAVEFORMATEX);
        if (format) {
            if (size < need)
                return DSERR_INVALIDPARAM;
            *format = m_voice.format;
        }
        if (written)
            *written = need;
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetVolume(LONG volume)
{
    // The capability check comes before the range check, so a buffer without the flag reports
    // CONTROLUNAVAIL even for an out-of-range value.
    if (!(m_voice.flags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        // Stored in hundredths of a decibel; the mixer turns it into gains when it mixes.
        m_voice.volume = volume;
        return DS_OK;
    });
}

HRESULT SoundBuffer::GetVolume(LONG* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    if (!(m_voice.flags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    return Guarded(m_device, [&](auto&) {
        *volume = m_voice.volume;
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetPan(LONG pan)
{
    if (!(m_voice.flags & DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        m_voice.pan = pan;
        return DS_OK;
    });
}

HRESULT SoundBuffer::GetPan(LONG* pan)
{
    if (!pan)
        return DSERR_INVALIDPARAM;
    if (!(m_voice.flags & DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    return Guarded(m_device, [&](auto&) {
        *pan = m_voice.pan;
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency)
{
    if (Primary() || !(m_voice.flags & DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL is accepted outside the allowed range and stored as it stands.
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        m_voice.frequency = frequency;
        return DS_OK;
    });
}

HRESULT SoundBuffer::GetFrequency(DWORD* frequency)
{
    if (!frequency)
        return DSERR_INVALIDPARAM;
    if (Primary() || !(m_voice.flags & DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    return Guarded(m_device, [&](auto&) {
        *frequency = m_voice.frequency ? m_voice.frequency : m_voice.format.nSamplesPerSec;
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions)
{
    if (count > DSBNOTIFICATIONS_MAX || (count && !positions))
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) -> HRESULT {
        // Every offset is checked before anything is stored, so a bad list leaves the old one in
        // place; DSBPN_OFFSETSTOP is exempt because it names no byte.
        for (DWORD i = 0; i < count; ++i)
            if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= m_voice.data.size())
                return DSERR_INVALIDPARAM;
        // Replaces the whole list; a count of 0 clears it.
        m_voice.notifications.assign(positions, positions + count);
        return DS_OK;
    });
}

template<class F>
HRESULT SoundBuffer::Change3D(DWORD apply, F&& change)
{
    if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) -> HRESULT {
        // The change works on a copy of the pending values and reports whether its argument is
        // valid; only a valid change is kept.
        Params3D next = m_pending3D;
        if (!change(next))
            return DSERR_INVALIDPARAM;
        m_pending3D = next;
        // An immediate change applies the whole pending set, so earlier deferred changes to this
        // buffer take effect along with it.
        if (apply == DS3D_IMMEDIATE)
            m_voice.params3D = next;
        else
            m_dirty3D = true;
        return DS_OK;
    });
}

void SoundBuffer::CommitLocked()
{
    // Called for every buffer of the device under its lock; a buffer with no deferred change keeps
    // its live values.
    if (m_dirty3D)
        m_voice.params3D = m_pending3D;
    m_dirty3D = false;
    // Only the listener that QueryInterface hands out, which is the primary buffer's, can become
    // dirty; its pending values replace the mixer's listener.
    if (m_listener.dirty)
        m_device->GetMixer().Listener() = m_listener.pending;
    m_listener.dirty = false;
}

HRESULT SoundBuffer::SetPosition(float x, float y, float z, DWORD apply)
{
    return Change3D(apply, [&](Params3D& p) {
        p.position = { x, y, z };
        return Finite(x) && Finite(y) && Finite(z);
    });
}

HRESULT SoundBuffer::GetPosition(DSVECTOR* position)
{
    if (!position)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        *position = m_voice.params3D.position;
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetVelocity(float x, float y, float z, DWORD apply)
{
    return Change3D(apply, [&](Params3D& p) {
        p.velocity = { x, y, z };
        return Finite(x) && Finite(y) && Finite(z);
    });
}

HRESULT SoundBuffer::SetMinDistance(float distance, DWORD apply)
{
    return Change3D(apply, [&](Params3D& p) {
        p.minDistance = distance;
        // Zero and negative distances are refused.
        return distance > 0 && Finite(distance);
    });
}

HRESULT SoundBuffer::GetMinDistance(float* distance)
{
    if (!distance)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        *distance = m_voice.params3D.minDistance;
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetMaxDistance(float distance, DWORD apply)
{
    return Change3D(apply, [&](Params3D& p) {
        p.maxDistance = distance;
        return distance > 0 && Finite(distance);
    });
}

HRESULT SoundBuffer::GetMaxDistance(float* distance)
{
    if (!distance)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        *distance = m_voice.params3D.maxDistance;
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetMode(DWORD mode, DWORD apply)
{
    return Change3D(apply, [&](Params3D& p) {
        p.mode = mode;
        // Accepts any mode value up to DS3DMODE_DISABLE.
        return mode <= DS3DMODE_DISABLE;
    });
}

HRESULT SoundBuffer::GetMode(DWORD* mode)
{
    if (!mode)
        return DSERR_INVALIDPARAM;
    return Guarded(m_device, [&](auto&) {
        *mode = m_voice.params3D.mode;
        return DS_OK;
    });
}

HRESULT SoundBuffer::SetConeAngles(DWORD inside, DWORD outside, DWORD apply)
{
    return Change3D(apply, [&](Params3D& p) {
        p.insideAngle = inside;
        p.outsideAngle = outside;
        // Angles are degrees up to 360, and the inside cone may not be wider than the outside one;
        // for example, inside 90 with outside 60 is refused.
        return inside <= 360 && outside <= 360 && inside <= outside;
    });
}

HRESULT SoundBuffer::SetConeOutsideVolume(LONG volume, DWORD apply)
{
    return Change3D(apply, [&](Params3D& p) {
        p.coneOutsideVolume = volume;
        // Uses the same range, in hundredths of a decibel, as the buffer volume.
        return volume >= DSBVOLUME_MIN && volume <= DSBVOLUME_MAX;
    });
}

HRESULT SoundBuffer::SetConeOrientation(float x, float y, float z, DWORD apply)
{
    return Change3D(apply, [&](Params3D& p) {
        p.coneOrientation = { x, y, z };
        return Finite(x) && Finite(y) && Finite(z);
    });
}

template<class F>
HRESULT SoundBuffer::Listener::Change(DWORD apply, F&& change)
{
    if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    return Guarded(m_owner->m_device, [&](auto&) -> HRESULT {
        // Mirrors Change3D: a copy of the pending listener values is edited and kept only when
        // valid, and an immediate change writes the whole set into the mixer.
        ListenerParams next = pending;
        if (!change(next))
            return DSERR_INVALIDPARAM;
        pending = next;
        if (apply == DS3D_IMMEDIATE)
            m_owner->m_device->GetMixer().Listener() = next;
        else
            dirty = true;
        return DS_OK;
    });
}

HRESULT SoundBuffer::Listener::SetPosition(float x, float y, float z, DWORD apply)
{
    return Change(apply, [&](ListenerParams& p) {
        p.position = { x, y, z };
        return Finite(x) && Finite(y) && Finite(z);
    });
}

HRESULT SoundBuffer::Listener::GetPosition(DSVECTOR* position)
{
    if (!position)
        return DSERR_INVALIDPARAM;
    return Guarded(m_owner->m_device, [&](auto&) {
        *position = m_owner->m_device->GetMixer().Listener().position;
        return DS_OK;
    });
}

HRESULT SoundBuffer::Listener::SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, DWORD apply)
{
    return Change(apply, [&](ListenerParams& p) {
        p.front = { fx, fy, fz };
        p.top = { tx, ty, tz };
        const bool zeroFront = fx == 0 && fy == 0 && fz == 0, zeroTop = tx == 0 && ty == 0 && tz == 0;
        // A zero front or top vector has no direction, so either one is refused.
        return !zeroFront && !zeroTop && Finite(fx) && Finite(fy) && Finite(fz) && Finite(tx) && Finite(ty) && Finite(tz);
    });
}

HRESULT SoundBuffer::Listener::SetVelocity(float x, float y, float z, DWORD apply)
{
    return Change(apply, [&](ListenerParams& p) {
        p.velocity = { x, y, z };
        return Finite(x) && Finite(y) && Finite(z);
    });
}

HRESULT SoundBuffer::Listener::SetDistanceFactor(float factor, DWORD apply)
{
    return Change(apply, [&](ListenerParams& p) {
        p.distanceFactor = factor;
        return factor > 0 && Finite(factor);
    });
}

HRESULT SoundBuffer::Listener::SetRolloffFactor(float factor, DWORD apply)
{
    return Change(apply, [&](ListenerParams& p) {
        p.rolloffFactor = factor;
        return factor >= 0 && factor <= DS3D_MAXROLLOFFFACTOR;
    });
}

HRESULT SoundBuffer::Listener::SetDopplerFactor(float factor, DWORD apply)
{
    return Change(apply, [&](ListenerParams& p) {
        p.dopplerFactor = factor;
        // Accepts 0 to 10, both ends included.
        return factor >= 0 && factor <= 10;
    });
}

HRESULT SoundBuffer::Listener::CommitDeferredSettings()
{
    return Guarded(m_owner->m_device, [&](auto&) {
        // One commit covers every buffer of the device and the listener, not only the buffer that
        // owns this listener.
        for (SoundBuffer* b : m_owner->m_device->Buffers())
            b->CommitLocked();
        return DS_OK;
    });
}

} // namespace dsound
