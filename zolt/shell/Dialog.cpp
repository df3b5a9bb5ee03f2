/*
 * A dialog box of the shell. Create looks up the kind's layout, loads its background sprite or
 * picture, adds sprite buttons and an optional text field as children, and centres the box when a
 * coordinate is -1. Input, ticks and drawing pass to the children with the box's corner as their
 * origin. Every message a child sends comes back through MessagePump, which forwards the child's
 * data to the owner under the reply message, with the box as the object. A box with a text field
 * suspends the owner's movement in Create and resumes it in the destructor.
 */
#include "zolt/shell/Dialog.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"
#include "zolt/world/SpriteButton.h"
#include "zolt/shell/TextField.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/Dib.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <cstdlib>

namespace {

// The answer that declines: No or Cancel where the kind has one, else its first button; none for
// kinds without buttons (their opener closes them itself).
int RefusalOf(const zoltDialogKindInfo& info)
{
    // Returns the first No or Cancel in button order. A refusal of 0 makes Tick send nothing.
    for (const auto& button : info.buttons)
        if (button.data == CMDDATA_NO || button.data == CMDDATA_CANCEL)
            return button.data;
    // Falls back to the first slot's data, so a kind whose only button is OK answers OK.
    return info.buttons[0].data;
}

template<typename Function>
void ForEachChild(const zoltObList& children, Function function)
{
    // Walks the list in order and stops at the first child for which the function returns true;
    // each element is taken as a zoltControl.
    POSITION pos = children.GetHeadPosition();
    while (pos != nullptr) {
        if (function(static_cast<zoltControl*>(children.GetNext(pos))))
            return;
    }
}

}

zoltDialog::zoltDialog() = default;

zoltDialog::~zoltDialog()
{
    // Undoes the suspend that Create sent when it added the text field, so movement comes back
    // however the box closes.
    if (m_hasTextField && m_owner)
        m_owner->MessagePump(CMDMSG_RESUME_MOVEMENT, 0, nullptr);
    m_children.DeleteAll();
}

int zoltDialog::Create(zoltMessageTarget* owner, int replyMessage, int kind, int x, int y, const char* line1,
    const char* line2, const char* line3, const char* line4)
{
    m_owner = owner;
    m_replyMessage = replyMessage;
    m_kind = kind;
    m_x = x;
    m_y = y;
    const char* lines[] = { line1, line2, line3, line4 };
    for (std::size_t i = 0; i < 4; ++i)
        m_lines[i] = lines[i] ? std::optional<std::string>(lines[i]) : std::nullopt;

    // An unknown kind loads nothing and still returns 1, leaving a 0 by 0 box that HitTest never
    // reports.
    const zoltDialogKindInfo* info = FindDialogKind(kind);
    const auto& services = zolt::Services();
    if (info != nullptr) {
        if (info->picture)
            m_backgroundPicture = TheResourcer().dibs.Find(info->background);
        else
            m_backgroundSprite = TheResourcer().sprites.Find(info->background);
        // No background: the box keeps the refusing answer for Tick to send and reports failure.
        if (m_backgroundSprite == nullptr && m_backgroundPicture == nullptr) {
            m_refusal = RefusalOf(*info);
            return 0;
        }
        if (kind == DIALOG_NEWFILE)
            DebugLog("\r\nDIALOG_NEWFILE start");
        rtzySprite* sheet = TheResourcer().sprites.Find(kButtonSheet);
        for (const auto& place : info->buttons) {
            // A slot with data 0 makes no button.
            if (place.data == 0)
                continue;
            auto* button = new zoltSpriteButton;
            const int frame = DialogButtonFrame(place.data);
            // The frame and the next one are the button's two pictures, both taken from the shared
            // button sheet.
            button->Create(this, CMDMSG_DLG_BUTTON, place.data, sheet, place.x, place.y, frame, frame + 1, true);
            button->transparent = true;
            m_children.AddTail(button);
        }
        if (info->fieldPicture != nullptr) {
            m_textField = new zoltTextField;
            m_textField->Create(info->fieldX, info->fieldY, info->fieldPicture, true);
            m_children.AddTail(m_textField);
            m_hasTextField = true;
            // Paired with the resume in the destructor.
            if (m_owner)
                m_owner->MessagePump(CMDMSG_SUSPEND_MOVEMENT, 0, nullptr);
        }
        if (kind == DIALOG_NEWFILE)
            DebugLog("\r\nDIALOG_NEWFILE end");
        // The kind's fixed lines replace any that were passed in.
        for (std::size_t i = 0; i < 4; ++i)
            if (info->fixedLines[i] != nullptr)
                m_lines[i] = info->fixedLines[i];
        m_drawText = info->drawText;
    }

    if (m_backgroundSprite) {
        m_width = m_backgroundSprite->GetFrameWidth();
        m_height = m_backgroundSprite->GetFrameHeight();
    } else if (m_backgroundPicture) {
        m_width = m_backgroundPicture->GetWidth();
        m_height = m_backgroundPicture->GetHeight();
    }
    // Centring example: on a screen 640 wide, a box 200 wide gets x = 320 - 100 = 220.
    if (x == -1)
        m_x = services.screenWidth / 2 - m_width / 2;
    if (y == -1)
        m_y = services.screenHeight / 2 - m_height / 2;
    return 1;
}

void zoltDialog::GetText(CString& out) const
{
    if (m_hasTextField && m_textField)
        out = m_textField->Text().c_str();
}

void zoltDialog::SetText(const char* text)
{
    if ((m_kind == DIALOG_TYPEIN || m_kind == DIALOG_SKILLMODE) && m_textField)
        m_textField->SetText(text ? text : "");
}

void zoltDialog::ResetButtons()
{
    ForEachChild(m_children, [](zoltControl* child) {
        if (child->controlType == kControlSpriteButton)
            static_cast<zoltSpriteButton*>(child)->SetState(false);
        return false;
    });
}

bool zoltDialog::IsAnswered() const
{
    bool answered = false;
    ForEachChild(m_children, [&](zoltControl* child) {
        answered = child->controlType == kControlSpriteButton && static_cast<zoltSpriteButton*>(child)->sendPending;
        return answered;
    });
    return answered;
}

int zoltDialog::MessagePump(int, int data, MsgObject)
{
    return m_owner ? m_owner->MessagePump(m_replyMessage, data, MsgObject(this)) : 0;
}

bool zoltDialog::HitTest(int x, int y, int, int)
{
    // A box with no background never catches the pointer.
    if (m_backgroundSprite == nullptr && m_backgroundPicture == nullptr)
        return false;
    // Edges are inclusive: a box 200 wide at x = 220 answers for x from 220 to 420.
    return x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height;
}

void zoltDialog::Draw(rtzyDirectDrawSurface4* surface, int, int)
{
    if (surface == nullptr)
        return;
    if (m_backgroundSprite) {
        // Always the first frame of the background sheet.
        m_backgroundSprite->m_currentFrame = 0;
        m_backgroundSprite->SetPosition(m_x, m_y);
        m_backgroundSprite->Draw(*surface, false);
    } else if (m_backgroundPicture && !m_backgroundPicture->IsEmpty()) {
        HDC dc = nullptr;
        if (surface->GetDC(&dc)) {
            const int w = m_backgroundPicture->GetWidth();
            // A DIB stores a top-down picture with a negative height, so the absolute value is
            // used and the blit copies it 1:1.
            const int h = std::abs(m_backgroundPicture->GetHeight());
            StretchDIBits(dc, m_x, m_y, w, h, 0, 0, w, h, m_backgroundPicture->GetBits(),
                m_backgroundPicture->GetInfo(), DIB_RGB_COLORS, SRCCOPY);
            surface->ReleaseDC(dc);
        }
    }
    if (m_drawText) {
        HDC dc = nullptr;
        if (surface->GetDC(&dc)) {
            SelectObject(dc, zolt::Services().fontTiny);
            SetBkMode(dc, TRANSPARENT);
            SetBkColor(dc, RGB(0, 0, 0));
            SetTextColor(dc, RGB(0, 0, 0));
            // Text is clipped to the box from 4 px in on the left to 8 px above the bottom.
            const RECT clip { m_x + 4, m_y - 4, m_x + m_width, m_y + m_height - 8 };
            for (std::size_t i = 0; i < 4; ++i) {
                if (!m_lines[i])
                    continue;
                const std::string& line = *m_lines[i];
                // Lines sit 60 px in and 14 px apart, so the fourth starts at y + 48.
                ExtTextOutA(dc, m_x + 60, m_y + 6 + 14 * int(i), ETO_CLIPPED, &clip, line.c_str(), UINT(line.size()),
                    nullptr);
            }
            surface->ReleaseDC(dc);
        }
    }
    // Children draw after the background and text, offset by the box's corner.
    ForEachChild(m_children, [&](zoltControl* child) {
        child->Draw(surface, m_x, m_y);
        return false;
    });
}

void zoltDialog::Tick()
{
    if (m_refusal != 0) {
        // Cleared before sending, so a re-entrant Tick from the owner's handler cannot send it
        // twice. The children are not ticked on that pass.
        const int refusal = m_refusal;
        m_refusal = 0;
        if (m_owner)
            m_owner->MessagePump(m_replyMessage, refusal, MsgObject(this));
        return;
    }
    ForEachChild(m_children, [](zoltControl* child) {
        child->Tick();
        return false;
    });
}

bool zoltDialog::OnLButtonDown(int pointerMode, int x, int y, int, int)
{
    bool taken = false;
    // The first child that takes the click stops the walk.
    ForEachChild(m_children, [&](zoltControl* child) {
        taken = child->OnLButtonDown(pointerMode, x, y, m_x, m_y);
        return taken;
    });
    // A click anywhere on the box is taken even if no child wants it, so it never reaches what
    // lies under the box.
    return taken || HitTest(x, y, 0, 0);
}

void zoltDialog::OnLButtonUp(int pointerMode, int x, int y, int, int)
{
    // Every child gets the release, not only the one that took the press.
    ForEachChild(m_children, [&](zoltControl* child) {
        child->OnLButtonUp(pointerMode, x, y, m_x, m_y);
        return false;
    });
}

bool zoltDialog::OnKeyDown(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags)
{
    bool taken = false;
    // The first child that takes the key stops the walk.
    ForEachChild(m_children, [&](zoltControl* child) {
        taken = child->OnKeyDown(nChar, nRepCnt, nFlags);
        return taken;
    });
    return taken;
}

bool zoltDialog::OnChar(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags)
{
    bool taken = false;
    ForEachChild(m_children, [&](zoltControl* child) {
        taken = child->OnChar(nChar, nRepCnt, nFlags);
        return taken;
    });
    // Enter that no child took confirms through PressOk, and only in a box with a text field.
    if (!taken && nChar == kEnter && m_textField != nullptr)
        taken = PressOk();
    return taken;
}

// Enter in a box that asks for a name confirms it as its OK button does, lit and reporting as
// after a click on it. A box without OK (the beginner or power user choice) waits for a click.
bool zoltDialog::PressOk()
{
    bool pressed = false;
    // Acts on the first OK button that has a picture, and stops there whether or not the button
    // took the click.
    ForEachChild(m_children, [&](zoltControl* child) {
        if (child->controlType != kControlSpriteButton)
            return false;
        auto* button = static_cast<zoltSpriteButton*>(child);
        if (button->data != CMDDATA_OK || button->sprite == nullptr)
            return false;
        // Button positions are relative to the box, so the click lands at m_x + x, m_y + y, the
        // point a real click would hit, with pointer mode 0.
        pressed = button->OnLButtonDown(0, m_x + button->x, m_y + button->y, m_x, m_y);
        return true;
    });
    return pressed;
}
