/*
 * Installs a map maker that builds a map control on the panel with the resourcer's DirectDraw
 * object. A failed Create frees the control and answers nullptr.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/app/PanelMaps.h"

#include "zolt/building/MapControl.h"
#include "zolt/shell/ControlPanel.h"

#include "zolt/world/Resourcer.h"

#include <memory>

void zoltInstallMapControl(zoltControlPanelChildren& children)
{
    children.mapControl = [](zoltMessageTarget& panel) -> zoltControl* {
        auto map = std::make_unique<zoltMapControl>();
        if (!map->Create(&panel, TheResourcer().directDraw))
            return nullptr;
        return map.release();
    };
}
