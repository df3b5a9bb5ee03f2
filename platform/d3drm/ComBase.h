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

    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override
    {
        ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> refs_ { 1 };
};

// A reference that releases itself; for the library's own bookkeeping.
template<class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p, bool addRef = true)
        : p_(p)
    {
        if (p_ && addRef)
            p_->AddRef();
    }
    Ref(const Ref& o)
        : p_(o.p_)
    {
        if (p_)
            p_->AddRef();
    }
    Ref(Ref&& o) noexcept
        : p_(o.p_)
    {
        o.p_ = nullptr;
    }
    Ref& operator=(Ref o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ref()
    {
        if (p_)
            p_->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace d3drm
