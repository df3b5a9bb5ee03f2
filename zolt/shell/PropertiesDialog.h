#pragma once

// The 3D browser's properties box for a file: its icon, name and size, location and creation
// date over a picture, with an OK button. Drawn over the view as one of the opener's controls;
// OK answers the opener with message 48 (CMDMSG_DLG_PROPERTIES) and the button's data.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "fslib/PlatformTypes.h"

#include <array>
#include <string>
#include <string_view>

class CFileElement;
class rtzySprite;

class zoltPropertiesDialog : public zoltControl {
public:
    zoltPropertiesDialog();
    ~zoltPropertiesDialog() override;

    // False when "prop_texture.bmp" is missing: the dialog then has no button, draws nothing,
    // takes no click and answers OK at its first tick, so its opener is not left waiting.
    bool Create(zoltMessageTarget* owner, CFileElement* element);

    // The three lines for a name, a size in bytes, a full path and a creation text
    // ("Tue, Mar 07, 2000 09:05:00"): the name cut at 10 characters and the path at 14, each
    // followed by "..." when cut; the date without its time of day (its last 8 characters;
    // the blank before them stays).
    static std::array<std::string, 3> FormatLines(
        std::string_view name, ULONGLONG size, std::string_view path, std::string_view created);

    int MessagePump(int message, int data, MsgObject sender) override;
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    void Tick() override;
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    void OnLButtonUp(int pointerMode, int x, int y, int originX, int originY) override;

    int X() const { return m_x; }
    int Y() const { return m_y; }
    const std::string& Line(int index) const { return m_lines[std::size_t(index)]; }
    const zoltObList& Children() const { return m_children; }

private:
    zoltMessageTarget* m_owner = nullptr;
    rtzySprite* m_background = nullptr;
    CFileElement* m_element = nullptr;
    int m_x = 0;
    int m_y = 0;
    zoltObList m_children;
    std::array<std::string, 3> m_lines;
    bool m_answerUnbuilt = false;
};
