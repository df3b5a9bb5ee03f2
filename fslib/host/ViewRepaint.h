#pragma once
// A view that asks for an entry's delete is given as a window handle: the window two parents above
// it (the frame around the view's splitter) is repainted as each entry goes, so every pane there
// shows what is left also when the user cancels part-way.

#include "platform/win32/Types.h"

namespace fslib {

void RepaintAboveView(INT_PTR view);

} // namespace fslib
