#pragma once

// The 3D browser's message box: a picture with buttons and, for the type-in kinds, a text field,
// drawn over the running 3D view as one of the main object's controls. It answers its opener by
// calling the opener's pump with the reply message given at creation, the pressed button's data
// word and itself. A type-in dialog stops the user's movement while it exists (message 62 when
// built, 63 when destroyed).

#include "zolt/shell/DialogKinds.h"

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "platform/core/CString.h"

#include <array>
#include <optional>
#include <string>

class rtzySprite;
class zoltDIB;
class zoltTextField;

class zoltDialog : public zoltControl {
public:
    zoltDialog();
    // A type-in dialog tells its owner to let the user move again.
    ~zoltDialog() override;

    // 1 when built. x or y of -1 centres the dialog on that axis. 0 when the kind's background is
    // missing: nothing is built and the dialog answers its owner with its refusing button (No,
    // Cancel, or its only button) at its first tick, so no opener is left waiting for a dialog
    // that can never be seen. A number that is no kind gives an empty dialog and 1.
    int Create(zoltMessageTarget* owner, int replyMessage, int kind, int x, int y, const char* line1 = nullptr,
        const char* line2 = nullptr, const char* line3 = nullptr, const char* line4 = nullptr);
    // The typed text, for kinds with a text field; `out` stays as it is otherwise.
    void GetText(CString& out) const;
    // Pre-fills the text field of kinds 3 and 6.
    void SetText(const char* text);
    // Every button back in its normal frame (a refused reply leaves the dialog open).
    void ResetButtons();
    // A button was pressed and its answer is on its way (a dialog button reports a quarter second
    // after the click): the dialog is only going.
    bool IsAnswered() const;

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    void OnLButtonUp(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnKeyDown(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) override;
    // Enter confirms a box with a name field through its OK button.
    bool OnChar(unsigned int nChar, unsigned int nRepCnt, unsigned int nFlags) override;

    int Kind() const { return m_kind; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool HasTextField() const { return m_hasTextField; }
    bool DrawsText() const { return m_drawText; }
    zoltTextField* TextField() const { return m_textField; }
    const zoltObList& Children() const { return m_children; }
    const std::optional<std::string>& Line(int index) const { return m_lines[std::size_t(index)]; }

    static constexpr const char* kButtonSheet = "DialogButtons.bmp";

private:
    static constexpr unsigned int kEnter = 13;
    bool PressOk();

    zoltMessageTarget* m_owner = nullptr;
    int m_replyMessage = 0;
    int m_kind = -1;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    rtzySprite* m_backgroundSprite = nullptr;
    zoltDIB* m_backgroundPicture = nullptr;
    zoltObList m_children;
    zoltTextField* m_textField = nullptr;
    bool m_hasTextField = false;
    std::array<std::optional<std::string>, 4> m_lines;
    bool m_drawText = false;
    // The answer a dialog that could not be built gives at its first tick (0: none).
    int m_refusal = 0;
};
