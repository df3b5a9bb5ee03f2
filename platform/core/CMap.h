#pragma once
// Hash maps: CMapStringToOb, CMapStringToPtr, CMapWordToOb, CMapWordToPtr, CMapPtrToPtr. String
// keys are compared exactly (case-sensitive). The maps never own what their values point to.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/MapImpl.h"

#include <cstring>

namespace tarvik::detail {

struct StringKeyTraits {
    using KeyArg = const char*;
    static std::size_t Hash(const char* key)
    {
        // FNV-1a: fixed, so iteration order does not change between runs.
        std::uint32_t h = 2166136261u;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key ? key : ""); *p; ++p) {
            h = (h ^ *p) * 16777619u;
        }
        return h;
    }
    static bool Equal(const CString& stored, const char* key) { return stored.Compare(key) == 0; }
};

struct WordKeyTraits {
    using KeyArg = WORD;
    static std::size_t Hash(WORD key) { return key; }
    static bool Equal(WORD stored, WORD key) { return stored == key; }
};

struct PtrKeyTraits {
    using KeyArg = void*;
    static std::size_t Hash(void* key) { return reinterpret_cast<std::uintptr_t>(key); }
    static bool Equal(void* stored, void* key) { return stored == key; }
};

} // namespace tarvik::detail

class CMapStringToOb : public CObject,
                       public tarvik::detail::MapImpl<CString, CObject*, tarvik::detail::StringKeyTraits> {
    DECLARE_SERIAL(CMapStringToOb)

public:
    explicit CMapStringToOb(int blockSize = 10)
        : MapImpl(blockSize)
    {
    }
    // Count, then per entry the key text and the object with its tag.
    void Serialize(CArchive& ar) override;
};

class CMapStringToPtr : public CObject,
                        public tarvik::detail::MapImpl<CString, void*, tarvik::detail::StringKeyTraits> {
    DECLARE_DYNAMIC(CMapStringToPtr)

public:
    explicit CMapStringToPtr(int blockSize = 10)
        : MapImpl(blockSize)
    {
    }
};

class CMapWordToOb : public CObject,
                     public tarvik::detail::MapImpl<WORD, CObject*, tarvik::detail::WordKeyTraits> {
    DECLARE_SERIAL(CMapWordToOb)

public:
    explicit CMapWordToOb(int blockSize = 10)
        : MapImpl(blockSize)
    {
    }
    // Count, then per entry the 16-bit key and the object with its tag.
    void Serialize(CArchive& ar) override;
};

class CMapWordToPtr : public CObject,
                      public tarvik::detail::MapImpl<WORD, void*, tarvik::detail::WordKeyTraits> {
    DECLARE_DYNAMIC(CMapWordToPtr)

public:
    explicit CMapWordToPtr(int blockSize = 10)
        : MapImpl(blockSize)
    {
    }
};

class CMapPtrToPtr : public CObject,
                     public tarvik::detail::MapImpl<void*, void*, tarvik::detail::PtrKeyTraits> {
    DECLARE_DYNAMIC(CMapPtrToPtr)

public:
    explicit CMapPtrToPtr(int blockSize = 10)
        : MapImpl(blockSize)
    {
    }
};
