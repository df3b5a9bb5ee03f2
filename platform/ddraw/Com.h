#pragma once
// The component-object basics that the DirectX substitutes share: result codes, interface ids and
// reference-counted interfaces. Only what callers rely on: QueryInterface by id, AddRef, Release.

#include "platform/win32/Types.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    bool operator==(const GUID& other) const { return std::memcmp(this, &other, sizeof(GUID)) == 0; }
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;
using LPGUID = GUID*;

inline constexpr IID IID_IUnknown { 0x00000000, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

namespace com {

// Reference counting for an interface class: a new object starts with one reference, owned by
// whoever created it; the last Release deletes it.
template<typename Interface>
class RefCounted : public Interface {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    ULONG AddRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override
    {
        const ULONG left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }
    ULONG References() const { return m_references; }

private:
    std::atomic<ULONG> m_references { 1 };
};

// Releases an interface pointer when it goes out of scope. Made from a pointer it adopts the
// reference the pointer came with; Share takes a reference of its own.
template<typename Interface>
class Ptr {
public:
    Ptr() = default;
    explicit Ptr(Interface* adopted)
        : m_p(adopted)
    {
    }
    static Ptr Share(Interface* shared)
    {
        if (shared)
            shared->AddRef();
        return Ptr(shared);
    }
    Ptr(const Ptr& other)
        : m_p(other.m_p)
    {
        if (m_p)
            m_p->AddRef();
    }
    Ptr(Ptr&& other) noexcept
        : m_p(other.m_p)
    {
        other.m_p = nullptr;
    }
    Ptr& operator=(Ptr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~Ptr()
    {
        if (m_p)
            m_p->Release();
    }

    Interface* get() const { return m_p; }
    Interface* operator->() const { return m_p; }
    Interface& operator*() const { return *m_p; }
    Interface** out()
    {
        reset();
        return &m_p;
    }
    void reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    explicit operator bool() const { return m_p != nullptr; }

private:
    Interface* m_p { nullptr };
};

} // namespace com
