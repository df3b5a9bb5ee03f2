/*
 * Builds the control panel's buttons and the pages that hold them. A page owns its buttons in a
 * list, and finds them by command code to light, unlight or read them; label-only items are
 * skipped by every such lookup.
 */
#include "zolt/shell/ControlPanelPage.h"

#include "rtzy/rtzySprite.h"

zoltControlPanelButton::zoltControlPanelButton(zoltMessageTarget* panel, int command, int newTip, rtzySprite* sheet,
    int column, int row, int normal, int litFrame, int label, bool isDelayed)
{
    controlType = kControlPanelButton;
    Create(panel, CMDMSG_PANEL_COMMAND, command, sheet, 17 + kColumnStep * column, 7 + kRowStep * row, normal,
        litFrame, isDelayed);
    transparent = true;
    hasSprite = sheet != nullptr;
    // The label copies the position the button holds after Create, so with column 2 and row 1 it
    // sits at (89, 38).
    labelX = x;
    labelY = y + kLabelDrop;
    labelFrame = label;
    tip = newTip;
}

bool zoltControlPanelButton::HitTest(int px, int py, int originX, int originY)
{
    // hasSprite is tested first, so the base hit test never runs for a label-only item.
    return hasSprite && zoltSpriteButton::HitTest(px, py, originX, originY);
}

bool zoltControlPanelButton::OnLButtonDown(int pointerMode, int px, int py, int originX, int originY)
{
    return hasSprite && zoltSpriteButton::OnLButtonDown(pointerMode, px, py, originX, originY);
}

void zoltControlPanelButton::DrawWithLabel(rtzyDirectDrawSurface4* surface, int panelX, int panelY, rtzySprite* labels)
{
    if (surface == nullptr)
        return;
    if (hasSprite)
        Draw(surface, panelX, panelY);
    // A labelFrame of -1 means no label. The shared labels sprite has its position and frame
    // overwritten on every call.
    if (labels != nullptr && labelFrame >= 0) {
        labels->SetPosition(panelX + labelX, panelY + labelY);
        labels->m_currentFrame = labelFrame;
        labels->Draw(*surface, true);
    }
}

zoltControlPanelPage::zoltControlPanelPage(int newId, int next, int other, int newFace, bool flip, bool lcd)
    : id(newId)
    , nextId(next)
    , otherId(other)
    , face(newFace)
    , autoFlip(flip)
    , lcdPage(lcd)
{
}

zoltControlPanelPage::~zoltControlPanelPage()
{
    // The page owns its buttons and deletes them when it is destroyed.
    buttons.DeleteAll();
}

void zoltControlPanelPage::UnlightAll()
{
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;)
        static_cast<zoltControlPanelButton*>(buttons.GetNext(pos))->SetState(false);
}

zoltControlPanelButton* zoltControlPanelPage::FindButton(int command) const
{
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        auto* button = static_cast<zoltControlPanelButton*>(buttons.GetNext(pos));
        // Items without a sprite are skipped, and the first match in list order wins.
        if (button->hasSprite && button->Command() == command)
            return button;
    }
    return nullptr;
}

zoltControlPanelButton* zoltControlPanelPage::SetButtonState(int command, bool lit)
{
    auto* button = FindButton(command);
    if (button != nullptr)
        button->SetState(lit);
    return button;
}

bool zoltControlPanelPage::IsButtonLit(int command) const
{
    auto* button = FindButton(command);
    // A command with no button on this page reads as unlit.
    return button != nullptr && button->lit;
}
