#pragma once

// The start-up codes the main object's set-up answers and the boxes they show.

// The text of the box for a start-up code, or null for a code that shows none (0, 7 and any
// code above 16).
const char* StartupErrorText(unsigned code);

inline constexpr const char* kZoltCaption = "QUIB Zolt";
