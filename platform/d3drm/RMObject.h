#pragma once
// Base classes of every retained-mode object: application data, names, interface queries, and the
// arrays that picks and child lists are handed out in.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3drm/ComBase.h"
#include "platform/d3drm/D3DRMTypes.h"

// Interface ids of the retained-mode objects (values are this library's own).
inline constexpr GUID IID_IDirect3DRMObject = { 0x7a3c0001, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x01 } };
inline constexpr GUID IID_IDirect3DRMVisual = { 0x7a3c0002, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x02 } };
inline constexpr GUID IID_IDirect3DRMFrame = { 0x7a3c0003, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x03 } };
inline constexpr GUID IID_IDirect3DRMFrame3 = { 0x7a3c0004, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x04 } };
inline constexpr GUID IID_IDirect3DRMMesh = { 0x7a3c0005, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x05 } };
inline constexpr GUID IID_IDirect3DRMMeshBuilder3 = { 0x7a3c0006, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x06 } };
inline constexpr GUID IID_IDirect3DRMTexture = { 0x7a3c0007, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x07 } };
inline constexpr GUID IID_IDirect3DRMTexture3 = { 0x7a3c0008, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x08 } };
inline constexpr GUID IID_IDirect3DRMLight = { 0x7a3c0009, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x09 } };
inline constexpr GUID IID_IDirect3DRMMaterial2 = { 0x7a3c000a, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x0a } };
inline constexpr GUID IID_IDirect3DRMWrap = { 0x7a3c000b, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x0b } };
inline constexpr GUID IID_IDirect3DRMDevice3 = { 0x7a3c000c, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x0c } };
inline constexpr GUID IID_IDirect3DRMViewport = { 0x7a3c000d, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x0d } };
inline constexpr GUID IID_IDirect3DRMViewport2 = { 0x7a3c000e, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x0e } };
inline constexpr GUID IID_IDirect3DRMPickedArray = { 0x7a3c000f, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x0f } };
inline constexpr GUID IID_IDirect3DRMFrameArray = { 0x7a3c0010, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x10 } };
inline constexpr GUID IID_IDirect3DRM = { 0x7a3c0011, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x11 } };
inline constexpr GUID IID_IDirect3DRM3 = { 0x7a3c0012, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x12 } };
inline constexpr GUID IID_IDirect3DRM2 = { 0x7a3c0013, 0x7e1d, 0x4a01, { 0x9b, 0x10, 0, 0, 0, 0, 0, 0x13 } };

class IDirect3DRMObject : public d3drm::CountedObject {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override;

    // Application data: a pointer-sized value the program binds to the object (its wrapper).
    HRESULT SetAppData(std::uintptr_t data)
    {
        m_appData = data;
        return D3DRM_OK;
    }
    std::uintptr_t GetAppData() const { return m_appData; }
    HRESULT SetName(const char* name)
    {
        m_name = name ? name : "";
        return D3DRM_OK;
    }
    // size in: room in name (bytes, including the terminator); out: the size needed.
    HRESULT GetName(std::uint32_t* size, char* name) const;
    const std::string& Name() const { return m_name; }

protected:
    // The interface of this object that iid names, or null.
    virtual void* FindInterface(REFIID iid);

private:
    std::uintptr_t m_appData = 0;
    std::string m_name;
};

// Anything a frame can show: meshes, mesh builders, textures (as decals), frames.
class IDirect3DRMVisual : public IDirect3DRMObject {
protected:
    void* FindInterface(REFIID iid) override;
};

#include "platform/d3drm/Forward.h"

// An array of frames, from the scene down to a picked visual's own frame, or a frame's children.
class IDirect3DRMFrameArray : public IDirect3DRMObject {
public:
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_frames.size()); }
    HRESULT GetElement(std::uint32_t index, IDirect3DRMFrame3** out) const;

    // Library side: takes a reference to each frame.
    void Append(IDirect3DRMFrame3* frame);
    ~IDirect3DRMFrameArray() override;

protected:
    void* FindInterface(REFIID iid) override;

private:
    std::vector<IDirect3DRMFrame3*> m_frames;
};

// The result of a pick: one record per visual hit, nearest first.
class IDirect3DRMPickedArray : public IDirect3DRMObject {
public:
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_picks.size()); }
    HRESULT GetPick(std::uint32_t index, IDirect3DRMVisual** visual, IDirect3DRMFrameArray** frames,
        D3DRMPICKDESC* desc) const;

    struct Record {
        com::Ptr<IDirect3DRMVisual> visual;
        com::Ptr<IDirect3DRMFrameArray> frames;
        D3DRMPICKDESC desc;
        float distance = 0; // along the pick ray, in camera units
    };
    void SetRecords(std::vector<Record> records) { m_picks = std::move(records); }
    const std::vector<Record>& Records() const { return m_picks; }

protected:
    void* FindInterface(REFIID iid) override;

private:
    std::vector<Record> m_picks;
};
