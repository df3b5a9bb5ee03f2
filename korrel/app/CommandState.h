#pragma once

// The explorer's program-wide command values (user-interface thread only): the view style the
// next View Style press applies, the floor-gaps toggle, whether the database may be updated, the
// flashing buttons' countdowns, and which pane's context menu is open (the menu help reads it).

#include "korrel/app/FrameCommandRules.h"

namespace korrel {

struct CommandState {
    int viewStyle { 1 };
    bool viewStyleRequested { false };
    bool gapsShown { false };
    // Set when the frame loses the focus, cleared by Update Database.
    bool databaseUpdateAllowed { false };
    int feedbackFlash { kFlashIdle };
    int overviewFlash { kFlashIdle };
    int launchFlash { kFlashIdle };
    // The context menu a pane is showing (104, 105, 113 or 114), 0 for the main menu; a pane sets
    // it before it shows its menu.
    UINT currentPopup { 0 };
};

CommandState& TheCommandState();

} // namespace korrel
