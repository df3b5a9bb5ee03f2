#pragma once
// The small part of the component object model that the scene and sound libraries rely on: 16-byte
// interface ids, reference counting, and QueryInterface from one object to the interfaces it has.

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/d3drm/D3DRMTypes.h"

#ifndef TARVIK_GUID_DEFINED
#define TARVIK_GUID_DEFINED
struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
};
inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
using IID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;
using LPGUID = GUID*;
#endif

#ifndef TARVIK_IUNKNOWN_DEFINED
#define TARVIK_IUNKNOWN_DEFINED
inline constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Reference-counted base of every platform object. A new object starts with one reference, owned by
// whoever created it; Release deletes the object when the last reference goes.
class IUnknown {
 public:
  IUnknown() = default;
  IUnknown(const IUnknown&) = delete;
  IUnknown& operator=(const IUnknown&) = delete;

  std::uint32_t AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::uint32_t Release() {
    std::uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  // Hands out another interface of the same object, with a reference added.
  virtual HRESULT QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown) {
      *out = this;
      AddRef();
      return 0;
    }
    return E_NOINTERFACE;
  }

 protected:
  virtual ~IUnknown() = default;

 private:
  std::atomic<std::uint32_t> refs_{1};
};
#endif

namespace d3drm {

// A reference that releases itself; for the library's own bookkeeping.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* p, bool addRef = true) : p_(p) {
    if (p_ && addRef) p_->AddRef();
  }
  Ref(const Ref& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* Detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace d3drm
