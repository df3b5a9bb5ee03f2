/*
 * Turns plain facts about a file into the preview pane's drawing choice, and works out where fixed
 * and cached pictures go. DecidePreview picks the main step by checking the facts in a fixed
 * priority. DecideNoPreview is used once the file's own preview has shown nothing; it combines the
 * extension from PreviewExtensionOf with the format description that ImagingFormatNameOfFile finds
 * by looking up the kit's format number in the static table. Nothing here keeps state, and only
 * ImagingFormatNameOfFile touches anything outside its arguments, by asking the imaging kit to
 * read the file.
 */
#include "korrel/panes/preview/PreviewDecision.h"

#include "fslib/preview/PreviewBindings.h"

#include <algorithm>
#include <strings.h>

namespace korrel {

namespace {

struct ImagingFormatText {
    int format;
    const char* text;
};

// ImagingFormatName searches this table linearly. Each text already carries its "[n]" prefix, so
// callers print it unchanged, and a number the table lacks, such as 7 or 100, gives an empty name.
constexpr ImagingFormatText kImagingFormatTexts[] = {
    { 1, "[1] ZSoft PCX." },
    { 2, "[2] CompuServe GIF." },
    { 3, "[3] Tagged Image File Format, with no compression and with RGB color space." },
    { 4, "[4] TARGA." },
    { 5, "[5] LEAD Proprietary Compression Format." },
    { 6, "[6] Windows BMP, with no compression." },
    { 10, "[10] JPEG File Interchange Format with YUV 4:4:4 color space." },
    { 11, "[11] Tagged Image File with JPEG compression and YUV 4:4:4 color space." },
    { 14, "[14] OS/2 BMP version 1.x." },
    { 15, "[15] Windows Meta File." },
    { 16, "[16] Encapsulated PostScript." },
    { 17, "[17] Tagged Image File with LZW Compression and RGB color space." },
    { 21, "[21] JPEG File Interchange Format with YUV 4:1:1 color space." },
    { 22, "[22] Tagged Image File with JPEG compression and YUV 4:1:1 color space." },
    { 23, "[23] JPEG File Interchange Format with YUV 4:2:2 color space." },
    { 24, "[24] Tagged Image File with JPEG compression and YUV 4:2:2 color space." },
    { 25, "[25] TIFF, compressed using CCITT." },
    { 26, "[26] LEAD Proprietary 1-bit Compression Format." },
    { 27, "[27] TIFF, compressed using CCITT, group 3, 1 dimension." },
    { 28, "[28] TIFF, compressed using CCITT, group 3, 2 dimensions." },
    { 29, "[29] TIFF, compressed using CCITT, group 4." },
    { 30, "[30] LEAD lossless compression format." },
    { 50, "[50] CALS Raster file." },
    { 51, "[51] MacPaint." },
    { 52, "[52] GEM Image." },
    { 53, "[53] Microsoft Paint." },
    { 54, "[54] Word Perfect." },
    { 55, "[55] Sun Raster." },
    { 56, "[56] MacPict." },
    { 57, "[57] Kodak PhotoCD." },
    { 59, "[59] Windows AVI (video) file." },
    { 63, "[63] Encapsulated PostScript with an embedded TIFF file." },
    { 64, "[64] Encapsulated PostScript with an embedded WMF file." },
    { 66, "[66] Raw FAX, compressed using CCITT group 3, 1 dimension." },
    { 67, "[67] Raw FAX, compressed using CCITT group 3, 2 dimensions." },
    { 68, "[68] Raw FAX, compressed using CCITT group 4." },
    { 69, "[69] Winfax, compressed using CCITT group 3, 1 dimension." },
    { 70, "[70] Winfax, compressed using CCITT group 4." },
    { 71, "[71] IOCA, compressed using CCITT group 3, 1 dimension." },
    { 72, "[72] IOCA, compressed using CCITT group 3, 2 dimensions." },
    { 73, "[73] IOCA, compressed using CCITT group 4." },
    { 74, "[74] OS/2 BMP version 2.x." },
    { 75, "[75] Portable Network Graphics." },
    { 76, "[76] Adobe Photoshop 3.0." },
    { 77, "[77] IOCA, compressed using CCITT  group 3, 1 dimension, without the MO:DCA wrapper." },
    { 78, "[78] IOCA, compressed using CCITT  group 3, 2 dimensions, without the MO:DCA wrapper." },
    { 79, "[79] IOCA, compressed using CCITT group 4, without the MO:DCA wrapper." },
    { 80, "[80] (WIN32 only) FlashPix, with no compression." },
    { 81, "[81] (WIN32 only) FlashPix, compressed with the single color method." },
    { 82, "[82] (WIN32 only) FlashPix, compressed with JPEG, using the default Q factor." },
    { 83, "[83] (WIN32 only) FlashPix, compressed with JPEG, using a specified Q factor." },
    { 84, "[84] Windows BMP, with RLE compression." },
    { 85, "[85] Tagged Image File, with no compression and with CMYK color space." },
    { 86, "[86] Tagged Image File with LZW Compression and CMYK color space." },
    { 87, "[87] Tagged Image File with PackBits Compression and RGB color space." },
    { 88, "[88] Tagged Image File with PackBits Compression and YCbCr color space." },
    { 89, "[89] DICOM grayscale." },
    { 90, "[90] DICOM color (RGB)." },
    { 91, "[91] Windows icon file." },
    { 92, "[92] Windows cursor file." },
    { 93, "[93] Tagged Image File, with no compression and with YCbCr color space." },
    { 94, "[94] Tagged Image File with LZW Compression and YCbCr color space." },
    { 95, "[95] Tagged Image File with PackBits Compression and CMYK color space." },
    { 96, "[96] Exif file containing a TIFF image, with no compression and with RGB color space." },
    { 97, "[97] Exif file containing a TIFF image, with no compression and with YCbCr color space." },
    { 98, "[98] Exif file containing a JPEG compressed image." },
    { 99, "[99] (WIN32 only) Microsoft FAX format." },
};

// Returns the extension with its dot, taken only from the last path component. For example,
// "C:\\a.b\\file" has its dot at 5 and its last backslash at 7, so dot < slash and the result is
// empty rather than ".b\\file"; "C:\\x\\prog.EXE" gives ".EXE", and a name with no dot gives
// empty.
CString PreviewExtensionOf(const CString& path)
{
    const int dot = path.ReverseFind('.');
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    if (dot < 0 || dot < slash)
        return CString();
    return path.Mid(dot);
}

} // namespace

// The order of the tests is the priority. A dead link beats everything, so not even a cached
// picture of the same file is repainted for it, and the label-only case beats the cached repaint;
// the file's own preview runs only when no fact is set.
PreviewStep DecidePreview(const PreviewFacts& facts)
{
    if (facts.deadLink)
        return PreviewStep::kBlankDeadLink;
    if (facts.labelOnly)
        return PreviewStep::kLabelOnly;
    if (facts.cachedPictureOfThisFile)
        return PreviewStep::kRepaintCachedPicture;
    if (facts.word8OnOldSystem)
        return PreviewStep::kOldSystemPicture;
    if (facts.pictureWithoutKit)
        return PreviewStep::kNoKitPicture;
    return PreviewStep::kFilePreview;
}

NoPreviewStep DecideNoPreview(const CString& path, const CString& formatName)
{
    // The comparison ignores case, so ".EXE" and ".Exe" also get the stretched icon, and a program
    // gets it even when the kit knows its format.
    if (strcasecmp(PreviewExtensionOf(path), ".exe") == 0)
        return NoPreviewStep::kStretchedIcon;
    // The format name is empty when the kit could not read the file or reported a number the table
    // does not hold.
    return formatName.IsEmpty() ? NoPreviewStep::kNoViewerPicture : NoPreviewStep::kNoViewerTextAndPicture;
}

CString ImagingFormatName(int format)
{
    for (const ImagingFormatText& entry : kImagingFormatTexts)
        if (entry.format == format)
            return entry.text;
    return CString();
}

CString ImagingFormatNameOfFile(const char* path)
{
    FILEINFO info {};
    // A null path or any result from the kit other than success gives an empty name, which
    // DecideNoPreview treats as "picture alone".
    if (path == nullptr || ImagingKit().FileInfo(path, &info) != IMG_SUCCESS)
        return CString();
    return ImagingFormatName(info.format);
}

POINT CentredPreviewPicture(const RECT& preview, int width, int height)
{
    // Integer halving centres the picture, and a picture wider than the rectangle gets an x left
    // of preview.left. Example: preview {0,40,200,140} with a 50x20 picture gives x = 75 and y =
    // 40 + 40 = 80.
    const int x = preview.left + ((preview.right - preview.left) - width) / 2;
    const int y = preview.top + ((preview.bottom - preview.top) - height) / 2;
    // Only y is clamped, and to the fixed 36 whatever preview.top is. Example: top 0, height 40
    // and a picture 30 high give y = 5, which becomes 36.
    return { x, std::max(y, kPreviewTopmostPicture) };
}

RECT CachedPictureRect(const RECT& preview, int pictureWidth, int pictureHeight)
{
    // A zero or negative size gives an empty rectangle at preview.top, so neither ratio below
    // divides by zero.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return { 0, preview.top, 0, preview.top };
    // The smaller ratio keeps the aspect ratio and fits both sides, with the result anchored at x
    // 0. Example: a 200x100 preview and a 400x100 picture give ratios 0.5 and 1.0, so the scale is
    // 0.5 and the rectangle is {0, top, 200, top + 50}.
    const double scale = std::min(double(preview.right - preview.left) / pictureWidth,
        double(preview.bottom - preview.top) / pictureHeight);
    return { 0, preview.top, static_cast<int>(pictureWidth * scale), preview.top + static_cast<int>(pictureHeight * scale) };
}

} // namespace korrel
