#pragma once

// The building's map panel as the control panel's child, made by the panel's maker; the panel
// drives it through the shell's `zoltPanelMap` (zolt/shell/PanelMap.h), which it implements.

struct zoltControlPanelChildren;

// Fills the panel's map maker.
void zoltInstallMapControl(zoltControlPanelChildren& children);
