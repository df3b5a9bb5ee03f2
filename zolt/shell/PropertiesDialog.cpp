/*
 * Builds and runs a file's properties box. Create finds the background, adds the OK button as its
 * only child, centres the box on the display size from the shell services and formats the three
 * text lines once. Draw paints the background, the children, the file's icon and the lines.
 * Clicks, ticks and button-ups go to the children, with the box's corner as their origin. A
 * child's message goes to the owner as a properties answer, and Tick answers OK itself when the
 * background was not found.
 */
#include "zolt/shell/PropertiesDialog.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"
#include "zolt/world/SpriteButton.h"

#include "zolt/common/DebugLog.h"

#include "fslib/tree/FileElement.h"
#include "fslib/util/PathText.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"

namespace {

// Text of at most length bytes is kept whole; longer text keeps its first length bytes plus "...",
// so "Photographs.jpg" cut at 10 becomes "Photograph...".
std::string CutPropertyText(std::string_view text, std::size_t length)
{
    if (text.size() <= length)
        return std::string(text);
    return std::string(text.substr(0, length)) + "...";
}

// Calls function on each child from head to tail and stops at the first call that returns true.
template<typename Function>
void ForEachPropertiesChild(const zoltObList& children, Function function)
{
    POSITION pos = children.GetHeadPosition();
    while (pos != nullptr) {
        if (function(static_cast<zoltControl*>(children.GetNext(pos))))
            return;
    }
}

}

zoltPropertiesDialog::zoltPropertiesDialog() = default;

zoltPropertiesDialog::~zoltPropertiesDialog()
{
    // The box owns its children, so the OK button made in Create is deleted here.
    m_children.DeleteAll();
}

std::array<std::string, 3> zoltPropertiesDialog::FormatLines(
    std::string_view name, ULONGLONG size, std::string_view path, std::string_view created)
{
    const CString sizeText = FormatFileSize(LONGLONG(size));
    // A creation text of 8 characters or fewer leaves the date empty instead of cutting past its
    // start.
    const std::string_view date = created.substr(0, created.size() > 8 ? created.size() - 8 : 0);
    return { "File " + CutPropertyText(name, 10) + " - (" + sizeText.c_str() + ")", "Location : " + CutPropertyText(path, 14),
        "Date : " + std::string(date) };
}

bool zoltPropertiesDialog::Create(zoltMessageTarget* owner, CFileElement* element)
{
    // The owner is kept before the picture check, so the fallback answer in Tick can still reach
    // it.
    m_owner = owner;
    m_element = element;
    const CString name = element ? element->GetDisplayName() : CString();
    DebugLog("\r\nzoltPropertiesDialog::Create --- doing properties for %s", name.c_str());
    m_background = TheResourcer().sprites.Find("prop_texture.bmp");
    if (m_background == nullptr) {
        m_answerUnbuilt = true;
        return false;
    }

    auto* button = new zoltSpriteButton;
    button->Create(this, CMDMSG_DLG_BUTTON, CMDDATA_OK, TheResourcer().sprites.Find("DialogButtons.bmp"), 71, 70, 0,
        1, true);
    button->transparent = true;
    m_children.AddTail(button);

    const auto& services = zolt::Services();
    // With the default 640 by 480 display and a 300 by 200 picture, the box sits at 170, 140.
    m_x = services.screenWidth / 2 - m_background->GetFrameWidth() / 2;
    m_y = services.screenHeight / 2 - m_background->GetFrameHeight() / 2;
    // Without an element the three lines stay empty.
    if (element != nullptr)
        m_lines = FormatLines(name.view(), element->GetSize(), element->GetPath(true).view(),
            element->GetCreationTimeText().view());
    return true;
}

int zoltPropertiesDialog::MessagePump(int, int data, MsgObject)
{
    // The only child is the OK button, so its data goes up as the properties message with this box
    // as sender; the answer is 0 when there is no owner.
    return m_owner ? m_owner->MessagePump(CMDMSG_DLG_PROPERTIES, data, MsgObject(this)) : 0;
}

bool zoltPropertiesDialog::HitTest(int x, int y, int, int)
{
    if (m_background == nullptr)
        return false;
    return x >= m_x && x <= m_x + m_background->GetFrameWidth() && y >= m_y
        && y <= m_y + m_background->GetFrameHeight();
}

void zoltPropertiesDialog::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (surface == nullptr || m_background == nullptr)
        return;
    m_background->m_currentFrame = 0;
    m_background->SetPosition(m_x, m_y);
    m_background->Draw(*surface, false);
    // Children get the box's corner as origin, so the button's position is relative to the box.
    ForEachPropertiesChild(m_children, [&](zoltControl* child) {
        child->Draw(surface, m_x, m_y);
        return false;
    });
    HDC dc = nullptr;
    // Without a device context the background and button still show; only the icon and text are
    // skipped.
    if (!surface->GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontTiny);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    if (m_element != nullptr) {
        const std::uintptr_t icon = m_element->GetSmallIcon();
        if (icon != 0)
            DrawIcon(dc, m_x + m_background->GetFrameWidth() - 36, m_y + 8, reinterpret_cast<HICON>(icon));
        // The handle is given back whether or not it was drawn.
        m_element->ReleaseIcon(icon);
    }
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        TextOutA(dc, m_x + 54, m_y + 24 + 14 * int(i), m_lines[i].c_str(), int(m_lines[i].size()));
    surface->ReleaseDC(dc);
}

void zoltPropertiesDialog::Tick()
{
    if (m_answerUnbuilt) {
        m_answerUnbuilt = false;
        if (m_owner)
            m_owner->MessagePump(CMDMSG_DLG_PROPERTIES, CMDDATA_OK, MsgObject(this));
        return;
    }
    ForEachPropertiesChild(m_children, [](zoltControl* child) {
        child->Tick();
        return false;
    });
}

bool zoltPropertiesDialog::OnLButtonDown(int pointerMode, int x, int y, int, int)
{
    bool taken = false;
    ForEachPropertiesChild(m_children, [&](zoltControl* child) {
        taken = child->OnLButtonDown(pointerMode, x, y, m_x, m_y);
        return taken;
    });
    return taken;
}

void zoltPropertiesDialog::OnLButtonUp(int pointerMode, int x, int y, int, int)
{
    ForEachPropertiesChild(m_children, [&](zoltControl* child) {
        child->OnLButtonUp(pointerMode, x, y, m_x, m_y);
        return false;
    });
}
