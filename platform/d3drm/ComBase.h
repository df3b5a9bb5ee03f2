#pragma once
// Reference counting for the scene library's objects, on the component-object basics that the
// DirectX substitutes share (platform/ddraw/Com.h: result codes, interface ids, IUnknown).

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/ddraw/Com.h"

namespace d3drm {

// Reference counting for the library's objects: a new object starts with one reference, owned by
// whoever created it; the last Release deletes it.
class CountedObject : public IUnknown {
public:
    CountedObject() = default;
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    ULONG AddRef() override { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override
    {
        ULONG left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_refs { 1 };
};

// A reference that releases itself; for the library's own bookkeeping.
template<class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p, bool addRef = true)
        : m_p(p)
    {
        if (m_p && addRef)
            m_p->AddRef();
    }
    Ref(const Ref& o)
        : m_p(o.m_p)
    {
        if (m_p)
            m_p->AddRef();
    }
    Ref(Ref&& o) noexcept
        : m_p(o.m_p)
    {
        o.m_p = nullptr;
    }
    Ref& operator=(Ref o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~Ref()
    {
        if (m_p)
            m_p->Release();
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace d3drm
