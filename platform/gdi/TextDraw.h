#pragma once
// Drawing and measuring runs of text with a context's font; shared by TextOut, ExtTextOut and
// DrawText.

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Internal.h"

#include <string_view>

namespace gdi {

// The face of the context's font (resolved on first use); null when no font file exists.
FontFace* FaceOf(DeviceContext& dc);
// Width in pixels of code points.
int MeasureRun(FontFace& face, std::u32string_view text);
// Draws code points with the pen at (x, baseline) in device coordinates, inside clip; returns
// the width drawn. Underline and strike-out follow the font.
int DrawRun(DeviceContext& dc, FontFace& face, std::u32string_view text, int x, int baseline, const RECT& clip,
    const INT* advances = nullptr);

} // namespace gdi
