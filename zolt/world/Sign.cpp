/*
 * Builds signs out of cloned props and keeps one texture on all of them. AddGroup clones a group's
 * master props under the sign. ShowOwnTexture frees the old texture, takes the new one and puts it
 * on every prop, and FreeTexture detaches the props before it deletes a texture the sign owns. A
 * name sign letters its name through a prepared board first, and through the letter board when
 * none is prepared. Refresh rebuilds the texture only when it was shown.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/Sign.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/NameBoard.h"
#include "zolt/world/PreparedNameBoards.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/Resourcer.h"

#include "zolt/common/DebugLog.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyTexture.h"

#include <memory>
#include <string>

zoltSign::~zoltSign()
{
    // Each prop is taken out of the frame before it is deleted. This happens before FreeTexture
    // runs, which then finds no props left to detach.
    while (!props.IsEmpty()) {
        auto* prop = static_cast<zoltProp*>(props.RemoveHead());
        DeleteChild(prop);
        delete prop;
    }
    FreeTexture();
}

bool zoltSign::AddGroup(std::string_view groupName, int kind)
{
    zoltResourcer& resources = TheResourcer();
    zoltPropGroup* group = resources.groups.Find(groupName);
    if (!group)
        return true;
    for (POSITION position = group->props.GetHeadPosition(); position;) {
        const auto* master = static_cast<const rtzyProp*>(group->props.GetNext(position));
        auto prop = std::make_unique<zoltProp>();
        prop->Clone(*master, &resources.textures);
        prop->kind = kind;
        prop->pickCode = kPickCodeControlDouble;
        prop->owner = this;
        // The frame gets the prop first, and the list takes it only by release. Until the prop is
        // in the list, the unique_ptr still owns it.
        AddChild(prop.get());
        props.AddTail(prop.release());
    }
    return true;
}

void zoltSign::ApplyTexture()
{
    for (POSITION position = props.GetHeadPosition(); position;)
        static_cast<zoltProp*>(props.GetNext(position))->SetTexture(texture);
}

bool zoltSign::ShowBitmap(HBITMAP bitmap)
{
    auto made = std::make_unique<rtzyTexture>();
    const bool ok = made->CreateFromDIB(bitmap);
    // The bitmap is deleted whether or not the texture was made, so the caller must not use it
    // after this call.
    DeleteObject(bitmap);
    if (!ok)
        return false;
    ShowOwnTexture(std::move(made));
    return true;
}

void zoltSign::ShowOwnTexture(std::unique_ptr<rtzyTexture> made)
{
    FreeTexture();
    texture = made.release();
    ownsTexture = true;
    ApplyTexture();
    shown = true;
}

void zoltSign::FreeTexture()
{
    if (ownsTexture && texture) {
        // The props let go first, so none keeps pointing at a deleted texture.
        for (POSITION position = props.GetHeadPosition(); position;) {
            auto* prop = static_cast<zoltProp*>(props.GetNext(position));
            if (prop->GetTexture() == texture)
                prop->SetTexture(nullptr);
        }
        delete texture;
    }
    texture = nullptr;
    ownsTexture = true;
}

bool zoltNameSign::Create(int* key, std::string_view groupName, COLORREF colour, int boardStyle)
{
    keyRef = key;
    textColour = colour;
    style = boardStyle;
    AddGroup(groupName, kKind);
    created = true;
    return true;
}

bool zoltNameSign::Show()
{
    // A shown sign keeps its texture; Refresh is the way to letter it again.
    if (shown)
        return true;
    const std::string name = keyRef ? zolt::NameBoardName(*keyRef) : "INTERNAL ERROR";
    std::unique_ptr<rtzyTexture> made = ThePreparedNameBoards().Take(name, textColour, style);
    if (!made)
        made = zolt::LetterNameBoard(name, textColour, style);
    if (!made)
        return false;
    ShowOwnTexture(std::move(made));
    return true;
}

bool zoltNameSign::Hide()
{
    if (shown) {
        FreeTexture();
        shown = false;
    }
    return true;
}

bool zoltNameSign::Refresh()
{
    const bool wasShown = shown;
    Hide();
    return wasShown ? Show() : true;
}
