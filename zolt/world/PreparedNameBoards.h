#pragma once

// Name boards lettered before their signs are shown. A corridor letters the boards of the batch
// beyond the next batch door while the user walks towards it, one a frame, so that opening the
// door only puts them up: lettering a batch's boards at once (and touching their memory for the
// first time) took longer than a frame. A sign takes a board only when it shows the same name in
// the same colour and style, so a board made before a rename is never shown.

#include "fslib/PlatformTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtzy/Forward.h"

namespace zolt {

// What a name sign of the element `key` shows: its display name, "INTERNAL ERROR" for an unknown key.
std::string NameBoardName(int key);
// The board of the style with the name lettered on it, as a texture; null when a step fails.
std::unique_ptr<rtzyTexture> LetterNameBoard(std::string_view name, COLORREF colour, int style);

} // namespace zolt

class zoltPreparedNameBoards {
public:
    // Letters the board a sign of `key` would show now and keeps it.
    void Prepare(int key, COLORREF colour, int style);
    // A kept board of that name, colour and style, taken out; null when none is kept.
    std::unique_ptr<rtzyTexture> Take(std::string_view name, COLORREF colour, int style);
    void Clear();
    std::size_t Count() const { return m_boards.size(); }

private:
    struct Board {
        std::string name;
        COLORREF colour = 0;
        int style = 0;
        std::unique_ptr<rtzyTexture> texture;
    };
    std::vector<Board> m_boards;
};

zoltPreparedNameBoards& ThePreparedNameBoards();
