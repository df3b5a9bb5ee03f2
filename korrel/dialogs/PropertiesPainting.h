#pragma once

// The properties boxes' icon: the element's large icon, taken when the box is made and given back
// the way the element gives it back, so painting never reaches an element that may have left the
// tree while the box was open.

#include "platform/gdi/Cdc.h"
#include "platform/core/CString.h"

#include "fslib/Forward.h"

#include <cstdint>

namespace korrel {

class HeldElementIcon {
public:
    explicit HeldElementIcon(CFileElement& element);
    ~HeldElementIcon();
    HeldElementIcon(const HeldElementIcon&) = delete;
    HeldElementIcon& operator=(const HeldElementIcon&) = delete;

    // Drawn at (10, 10), where the boxes show it.
    void Paint(CDC& dc) const;

private:
    std::uintptr_t m_icon { 0 };
    CString m_path;
    bool m_folder { false };
    bool m_programIcon { false };
};

} // namespace korrel
