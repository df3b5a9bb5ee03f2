#pragma once

#include "fslib/PlatformTypes.h"

// Per-element settings kept by the host programs (the 3D browser keeps a drive's carpet and wall
// here): a map from 32-bit key to 32-bit value and five integers, each -1 while unset. The
// library only constructs, copies and stores it.

#include "platform/core/CObject.h"
#include "platform/core/Types.h"

#include <array>
#include <memory>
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
    int GetCount() const { return static_cast<int>(Read().map.size()); }

    void SetSlot1(int value) { SetSlot(0, value); }
    void SetSlot2(int value) { SetSlot(1, value); }
    void SetSlot3(int value) { SetSlot(2, value); }
    void SetSlot4(int value) { SetSlot(3, value); }
    void SetSlot5(int value) { SetSlot(4, value); }
    int GetSlot1() const { return Read().slots[0]; }
    int GetSlot2() const { return Read().slots[1]; }
    int GetSlot3() const { return Read().slots[2]; }
    int GetSlot4() const { return Read().slots[3]; }
    int GetSlot5() const { return Read().slots[4]; }
    BOOL IsSlot1Set() const { return GetSlot1() != -1; }
    BOOL IsSlot2Set() const { return GetSlot2() != -1; }
    BOOL IsSlot3Set() const { return GetSlot3() != -1; }
    BOOL IsSlot4Set() const { return GetSlot4() != -1; }
    BOOL IsSlot5Set() const { return GetSlot5() != -1; }

    friend bool operator==(const CFileElementConfig& a, const CFileElementConfig& b) { return a.Read() == b.Read(); }

private:
    struct Values {
        // Kept in key order, which is also the order the record is written in.
        std::vector<std::pair<DWORD, DWORD>> map;
        std::array<int, 5> slots { -1, -1, -1, -1, -1 };
        friend bool operator==(const Values&, const Values&) = default;
    };

    const Values& Read() const;
    Values& Made();
    void SetSlot(int slot, int value);

    // Every file and folder has one and hardly any gets a setting: the values are made with the
    // first one set, and an element without any carries a null pointer.
    std::unique_ptr<Values> m_values;
};
