/*
 * Creates the DirectSound object for an enumerated device and wraps it, its plain and 3D buffers,
 * and the 3D listener of the primary buffer. Each wrapper takes over one platform reference and
 * releases it in its destructor. The extra interfaces (notify, 3D, listener) are queried from the
 * buffer through QueryBuffer and kept in their own fields. They are released before the buffer
 * itself, because a derived destructor body runs before its base's. Every forwarding call passes
 * its HRESULT through Record, so the result is both the returned bool and the object's last
 * result, and a creation failure returns null rather than a half-made wrapper.
 */
#include "rtzy/rtzyDirectSound.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyPlatform.h"

std::unique_ptr<rtzyDirectSound> rtzyDirectX::CreateDirectSound(int deviceIndex)
{
    // An index outside the enumerated list gives null here, so a bad index returns null without
    // calling the platform.
    const rtzyDirectSoundDeviceInfo* device = GetDirectSoundDevice(deviceIndex);
    if (device == nullptr)
        return nullptr;
    const GUID guid = device->m_guid;
    IDirectSound* sound = nullptr;
    // The primary device is created with a null GUID, which asks the platform for the default
    // device; other devices pass their enumerated GUID. A failing result and a null interface both
    // count as failure.
    if (!Record(RtzyPlatform().directSoundCreate(device->m_primary ? nullptr : &guid, &sound, nullptr))
        || sound == nullptr)
        return nullptr;
    return std::make_unique<rtzyDirectSound>(sound);
}

// Copies the loaded sound's fields one to one into the structure the buffers take; no value is
// checked or derived.
WAVEFORMATEX RtzyWaveFormat(const ZyWaveFormat& format)
{
    WAVEFORMATEX out;
    out.wFormatTag = format.formatTag;
    out.nChannels = format.channels;
    out.nSamplesPerSec = format.samplesPerSec;
    out.nAvgBytesPerSec = format.avgBytesPerSec;
    out.nBlockAlign = format.blockAlign;
    out.wBitsPerSample = format.bitsPerSample;
    out.cbSize = 0; // the extra bytes are not handed on
    return out;
}

rtzyDirectSound::rtzyDirectSound(IDirectSound* sound)
    : m_pDS(sound)
{
}

rtzyDirectSound::~rtzyDirectSound()
{
    if (m_pDS)
        m_pDS->Release();
}

bool rtzyDirectSound::SetCooperativeLevel(HWND window, DWORD level)
{
    return Record(m_pDS->SetCooperativeLevel(window, level));
}

std::unique_ptr<rtzyDirectSoundBuffer> rtzyDirectSound::CreateSoundBuffer(DSBUFFERDESC& desc)
{
    IDirectSoundBuffer* buffer = nullptr;
    if (!Record(m_pDS->CreateSoundBuffer(&desc, &buffer, nullptr)) || buffer == nullptr)
        return nullptr;
    return std::make_unique<rtzyDirectSoundBuffer>(buffer);
}

std::unique_ptr<rtzyDirectSound3DBuffer> rtzyDirectSound::Create3DSoundBuffer(DSBUFFERDESC& desc)
{
    // The flag is ORed into the caller's own description, so it is still set there after the call.
    desc.dwFlags |= DSBCAPS_CTRL3D;
    IDirectSoundBuffer* buffer = nullptr;
    if (!Record(m_pDS->CreateSoundBuffer(&desc, &buffer, nullptr)) || buffer == nullptr)
        return nullptr;
    auto wrapper = std::make_unique<rtzyDirectSound3DBuffer>(buffer);
    // If the buffer has no 3D interface, the failure recorded on the wrapper is copied to this
    // object so the caller can read it here; returning null then destroys the wrapper, which
    // releases the buffer.
    if (!wrapper->Query3DInterface()) {
        Record(wrapper->GetLastResult());
        return nullptr;
    }
    return wrapper;
}

std::unique_ptr<rtzyDirectSound3DListener> rtzyDirectSound::CreateListener(DSBUFFERDESC& desc)
{
    // Both flags are needed because the listener is only available on a primary buffer created
    // with 3D control.
    desc.dwFlags |= DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    IDirectSoundBuffer* primary = nullptr;
    if (!Record(m_pDS->CreateSoundBuffer(&desc, &primary, nullptr)) || primary == nullptr)
        return nullptr;
    auto wrapper = std::make_unique<rtzyDirectSound3DListener>(primary);
    // As in Create3DSoundBuffer, the wrapper's result is handed over and the primary buffer is
    // released along with the wrapper.
    if (!wrapper->QueryListenerInterface()) {
        Record(wrapper->GetLastResult());
        return nullptr;
    }
    return wrapper;
}

rtzyDirectSoundBuffer::rtzyDirectSoundBuffer(IDirectSoundBuffer* buffer)
    : m_pDSB(buffer)
{
}

rtzyDirectSoundBuffer::~rtzyDirectSoundBuffer()
{
    // The notify interface was queried from the buffer, so it is released first and the buffer
    // after it.
    if (m_pNotify)
        m_pNotify->Release();
    if (m_pDSB)
        m_pDSB->Release();
}

bool rtzyDirectSoundBuffer::QueryBuffer(REFIID iid, void** out)
{
    *out = nullptr;
    // out was cleared first so it is null on every failure; success needs both a good result and a
    // non-null interface.
    return Record(m_pDSB->QueryInterface(iid, out)) && *out != nullptr;
}

bool rtzyDirectSoundBuffer::GetStatus(DWORD* status)
{
    return Record(m_pDSB->GetStatus(status));
}

bool rtzyDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
    DWORD* secondBytes, DWORD flags)
{
    return Record(m_pDSB->Lock(offset, bytes, first, firstBytes, second, secondBytes, flags));
}

bool rtzyDirectSoundBuffer::Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes)
{
    return Record(m_pDSB->Unlock(first, firstBytes, second, secondBytes));
}

bool rtzyDirectSoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags)
{
    return Record(m_pDSB->Play(reserved, priority, flags));
}

bool rtzyDirectSoundBuffer::Stop()
{
    return Record(m_pDSB->Stop());
}

bool rtzyDirectSoundBuffer::SetCurrentPosition(DWORD offset)
{
    return Record(m_pDSB->SetCurrentPosition(offset));
}

bool rtzyDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format)
{
    return Record(m_pDSB->SetFormat(format));
}

bool rtzyDirectSoundBuffer::SetVolume(LONG volume)
{
    return Record(m_pDSB->SetVolume(volume));
}

bool rtzyDirectSoundBuffer::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions)
{
    // The notify interface is queried on first use and then cached. If the query fails, nothing is
    // cached and the next call tries again.
    if (m_pNotify == nullptr) {
        void* notify = nullptr;
        if (!QueryBuffer(IID_IDirectSoundNotify, &notify))
            return false;
        m_pNotify = static_cast<IDirectSoundNotify*>(notify);
    }
    return Record(m_pNotify->SetNotificationPositions(count, positions));
}

rtzyDirectSound3DBuffer::rtzyDirectSound3DBuffer(IDirectSoundBuffer* buffer)
    : rtzyDirectSoundBuffer(buffer)
{
}

rtzyDirectSound3DBuffer::~rtzyDirectSound3DBuffer()
{
    if (m_p3D)
        m_p3D->Release();
}

bool rtzyDirectSound3DBuffer::Query3DInterface()
{
    // A second call keeps the interface already held instead of taking another reference.
    if (m_p3D)
        return true;
    void* interface = nullptr;
    if (!QueryBuffer(IID_IDirectSound3DBuffer, &interface))
        return false;
    m_p3D = static_cast<IDirectSound3DBuffer*>(interface);
    return true;
}

bool rtzyDirectSound3DBuffer::SetPosition(float x, float y, float z, DWORD apply)
{
    // The setters expect Query3DInterface to have succeeded, as it has for every wrapper
    // Create3DSoundBuffer returns; apply chooses immediate or DS3D_DEFERRED application.
    return Record(m_p3D->SetPosition(x, y, z, apply));
}

bool rtzyDirectSound3DBuffer::SetMinDistance(float distance, DWORD apply)
{
    return Record(m_p3D->SetMinDistance(distance, apply));
}

bool rtzyDirectSound3DBuffer::SetMaxDistance(float distance, DWORD apply)
{
    return Record(m_p3D->SetMaxDistance(distance, apply));
}

bool rtzyDirectSound3DBuffer::SetMode(DWORD mode, DWORD apply)
{
    return Record(m_p3D->SetMode(mode, apply));
}

bool rtzyDirectSound3DBuffer::SetConeAngles(DWORD inside, DWORD outside, DWORD apply)
{
    return Record(m_p3D->SetConeAngles(inside, outside, apply));
}

bool rtzyDirectSound3DBuffer::SetConeOutsideVolume(LONG volume, DWORD apply)
{
    return Record(m_p3D->SetConeOutsideVolume(volume, apply));
}

bool rtzyDirectSound3DBuffer::SetConeOrientation(float x, float y, float z, DWORD apply)
{
    return Record(m_p3D->SetConeOrientation(x, y, z, apply));
}

rtzyDirectSound3DListener::rtzyDirectSound3DListener(IDirectSoundBuffer* primary)
    : rtzyDirectSoundBuffer(primary)
{
}

rtzyDirectSound3DListener::~rtzyDirectSound3DListener()
{
    if (m_pListener)
        m_pListener->Release();
}

bool rtzyDirectSound3DListener::QueryListenerInterface()
{
    // As with the 3D buffer, an interface already held is kept and no second reference is taken.
    if (m_pListener)
        return true;
    void* interface = nullptr;
    if (!QueryBuffer(IID_IDirectSound3DListener, &interface))
        return false;
    m_pListener = static_cast<IDirectSound3DListener*>(interface);
    return true;
}

bool rtzyDirectSound3DListener::SetPosition(float x, float y, float z, DWORD apply)
{
    // Expects QueryListenerInterface to have succeeded, as CreateListener ensures for every
    // wrapper it returns.
    return Record(m_pListener->SetPosition(x, y, z, apply));
}

bool rtzyDirectSound3DListener::SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
    float topZ, DWORD apply)
{
    return Record(m_pListener->SetOrientation(frontX, frontY, frontZ, topX, topY, topZ, apply));
}

bool rtzyDirectSound3DListener::CommitDeferredSettings()
{
    // Settings made with DS3D_DEFERRED on the listener or on 3D buffers take effect only after
    // this call.
    return Record(m_pListener->CommitDeferredSettings());
}
