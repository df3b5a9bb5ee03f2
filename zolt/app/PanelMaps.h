#pragma once

// The building's map panel as the control panel's child: made by the panel's maker, opened and
// closed by it, and told which element to show when the panel refreshes its map.

struct zoltControlPanelChildren;
class zoltMessageTarget;

// Fills the panel's map makers; the map reaches the mascot pointer through the main object.
void zoltInstallMapControl(zoltControlPanelChildren& children, zoltMessageTarget& main);
