#pragma once

// The shell's types by name, for headers that only pass them around.

class zoltControlListBox;
class zoltControlPanel;
class zoltControlPanelPicker;
class zoltCursor;
class zoltCursorOwner;
class zoltDialog;
class zoltElevatorPlace;
class zoltMain;
class zoltPanelSounds;
class zoltTextField;
