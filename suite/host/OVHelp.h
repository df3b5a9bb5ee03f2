#pragma once

// The help object behind the file-system library's COVHelp in the programs that have no help of
// their own (the browser, the preview generator): it keeps the layout the library's help objects
// share and does nothing, except that the library's "the current element was deleted" clears the
// third word.
// A class of the class library that can be created by its name, "COVHelp".

#include "fslib/host/HostServices.h"

#include "platform/core/CMap.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdint>

namespace suite {

class COVHelp : public ::COVHelp, public CObject {
    DECLARE_SERIAL(COVHelp)

public:
    static constexpr std::size_t kCurrentElementWord = 2;

    COVHelp() = default;

    void Serialize(CArchive& ar) override { }
    void SetPreviewActive(int flag) override { }
    void ClearCurrentElement() override { m_words[kCurrentElementWord] = 0; }

    std::uint32_t Word(std::size_t index) const { return m_words[index]; }
    void SetWord(std::size_t index, std::uint32_t value) { m_words[index] = value; }

private:
    // In the shared layout's order; none is read by these programs.
    std::array<std::uint32_t, 13> m_words {};
    CString m_text;
    std::array<std::uint32_t, 3> m_moreWords {};
    std::array<CMapPtrToPtr, 8> m_maps; // block size 10
};

} // namespace suite
