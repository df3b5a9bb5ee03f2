#pragma once

// What the preview pane draws for a file, decided from plain facts so the choice can be checked
// without a screen: the viewer blanked for a dead link, the cached picture painted again, one of
// the fixed pictures, or the file's own preview; and, when the file has none, its stretched icon
// (a program), the "no viewer" words with the imaging kit's name of its format, or the picture
// alone.

#include "platform/core/CString.h"
#include "platform/gdi/GdiTypes.h"

namespace korrel {

struct PreviewFacts {
    bool deadLink { false };
    // The element drew itself after its own click: icon and name only.
    bool labelOnly { false };
    // The pane's cached picture belongs to this very file and the viewer shows nothing.
    bool cachedPictureOfThisFile { false };
    // A version-8 word-processor document on the old system, which cannot show it.
    bool word8OnOldSystem { false };
    // A picture type the imaging kit reads, on a system without the kit.
    bool pictureWithoutKit { false };
};

enum class PreviewStep {
    kBlankDeadLink,
    kLabelOnly,
    kRepaintCachedPicture,
    kOldSystemPicture,
    kNoKitPicture,
    kFilePreview,
};
PreviewStep DecidePreview(const PreviewFacts& facts);

enum class NoPreviewStep {
    kStretchedIcon,
    kNoViewerTextAndPicture,
    kNoViewerPicture,
};
// The file's own preview showed nothing: a program shows its icon; other files the words with
// the format's name when the kit knows one, else the picture alone.
NoPreviewStep DecideNoPreview(const CString& path, const CString& formatName);

// The imaging kit's description of one of its format numbers, "[n] ..." as the pane prints it;
// empty for a number it does not describe.
CString ImagingFormatName(int format);
// The description of the file's format as the kit reads it; empty when the kit cannot tell.
CString ImagingFormatNameOfFile(const char* path);

// Where a fixed picture of w x h goes in the preview rectangle: centred, but never above y 36.
POINT CentredPreviewPicture(const RECT& preview, int width, int height);
// The rectangle the cached picture is painted into: scaled by the smaller of the two ratios from
// the left edge, products cut to whole pixels.
RECT CachedPictureRect(const RECT& preview, int pictureWidth, int pictureHeight);

inline constexpr int kPreviewTopmostPicture = 36;

} // namespace korrel
