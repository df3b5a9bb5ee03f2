#include "fslib/PlatformTypes.h"

#include "zolt/app/PanelMaps.h"

#include "zolt/building/MapControl.h"
#include "zolt/shell/ControlPanel.h"

#include "zolt/world/Resourcer.h"

#include <memory>

void zoltInstallMapControl(zoltControlPanelChildren& children, zoltMessageTarget& main)
{
    children.mapControl = [](zoltMessageTarget& panel) -> zoltControl* {
        auto map = std::make_unique<zoltMapControl>();
        if (!map->Create(&panel, TheResourcer().directDraw))
            return nullptr;
        return map.release();
    };
    children.showMap = [&main](zoltControl* control, bool shown) {
        if (auto* map = dynamic_cast<zoltMapControl*>(control)) {
            map->SetMain(&main);
            map->open = shown;
        }
    };
    children.refreshMap = [](zoltControl* control, int key) {
        if (auto* map = dynamic_cast<zoltMapControl*>(control)) {
            map->Refresh();
            if (key != -1)
                map->SetElement(key, true);
        }
    };
}
