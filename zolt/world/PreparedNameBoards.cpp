/*
 * Letters name boards into textures ahead of time and hands them out by exact match. Prepare looks
 * up the element's display name, letters the board with the resources' large font and keeps the
 * texture with its name, colour and style. Take moves out the first matching texture and drops
 * that entry, so each kept board is handed out once. ThePreparedNameBoards gives the one shared
 * store.
 */
#include "zolt/world/PreparedNameBoards.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/NameBoard.h"
#include "zolt/world/Resourcer.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyTexture.h"

namespace zolt {

std::string NameBoardName(int key)
{
    CFileElement* element = nullptr;
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    // A missing root, an unknown key or a null element all give the fixed error text.
    if (root && root->Lookup(key, element) && element)
        return std::string(element->GetDisplayName().view());
    return "INTERNAL ERROR";
}

std::unique_ptr<rtzyTexture> LetterNameBoard(std::string_view name, COLORREF colour, int style)
{
    zoltResourcer& resources = TheResourcer();
    HDC like = nullptr;
    // The back surface's DC only serves as the model for the memory context, and it is released as
    // soon as drawing ends.
    if (resources.backSurface)
        resources.backSurface->GetDC(&like);
    HBITMAP board = DrawNameBoard(like, style, name, colour, resources.largeFont);
    if (like)
        resources.backSurface->ReleaseDC(like);
    if (!board)
        return nullptr;
    auto made = std::make_unique<rtzyTexture>();
    const bool ok = made->CreateFromDIB(board);
    // The DIB section is deleted whether or not the texture was made from it.
    DeleteObject(board);
    return ok ? std::move(made) : nullptr;
}

} // namespace zolt

void zoltPreparedNameBoards::Prepare(int key, COLORREF colour, int style)
{
    std::string name = zolt::NameBoardName(key);
    // A failed lettering keeps nothing, so a later Take for that name finds no match.
    if (auto texture = zolt::LetterNameBoard(name, colour, style))
        m_boards.push_back({ std::move(name), colour, style, std::move(texture) });
}

std::unique_ptr<rtzyTexture> zoltPreparedNameBoards::Take(std::string_view name, COLORREF colour, int style)
{
    for (auto board = m_boards.begin(); board != m_boards.end(); ++board) {
        if (board->name == name && board->colour == colour && board->style == style) {
            std::unique_ptr<rtzyTexture> texture = std::move(board->texture);
            m_boards.erase(board);
            return texture;
        }
    }
    return nullptr;
}

void zoltPreparedNameBoards::Clear()
{
    m_boards.clear();
}

zoltPreparedNameBoards& ThePreparedNameBoards()
{
    // Never destroyed: a corridor still alive at the program's end clears it from its destructor.
    static auto* boards = new zoltPreparedNameBoards;
    return *boards;
}
