#pragma once

#include "fslib/PlatformTypes.h"

// Per-element settings kept by the host programs (the 3D browser keeps a drive's carpet and wall
// here): a map from 32-bit key to 32-bit value and five integers, each -1 while unset. The
// library only constructs, copies and stores it.

#include "platform/core/CObject.h"
#include "platform/core/Types.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/core/Forward.h"

class CFileElementConfig : public CObject {
    DECLARE_SERIAL(CFileElementConfig)

public:
    CFileElementConfig() = default;
    CFileElementConfig(const CFileElementConfig& other);
    CFileElementConfig& operator=(const CFileElementConfig& other);

    void Serialize(CArchive& ar) override;

    BOOL HasKey(DWORD key) const;
    BOOL IsKeyMissing(DWORD key) const { return !HasKey(key); }
    void SetAt(DWORD key, DWORD value);
    BOOL Lookup(DWORD key, DWORD& value) const;
    int GetCount() const { return static_cast<int>(m_map.size()); }

    void SetSlot1(int value) { m_slots[0] = value; }
    void SetSlot2(int value) { m_slots[1] = value; }
    void SetSlot3(int value) { m_slots[2] = value; }
    void SetSlot4(int value) { m_slots[3] = value; }
    void SetSlot5(int value) { m_slots[4] = value; }
    int GetSlot1() const { return m_slots[0]; }
    int GetSlot2() const { return m_slots[1]; }
    int GetSlot3() const { return m_slots[2]; }
    int GetSlot4() const { return m_slots[3]; }
    int GetSlot5() const { return m_slots[4]; }
    BOOL IsSlot1Set() const { return m_slots[0] != -1; }
    BOOL IsSlot2Set() const { return m_slots[1] != -1; }
    BOOL IsSlot3Set() const { return m_slots[2] != -1; }
    BOOL IsSlot4Set() const { return m_slots[3] != -1; }
    BOOL IsSlot5Set() const { return m_slots[4] != -1; }

    friend bool operator==(const CFileElementConfig& a, const CFileElementConfig& b)
    {
        return a.m_map == b.m_map && a.m_slots == b.m_slots;
    }

private:
    // Kept in key order, which is also the order the record is written in.
    std::vector<std::pair<DWORD, DWORD>> m_map;
    std::array<int, 5> m_slots { -1, -1, -1, -1, -1 };
};
