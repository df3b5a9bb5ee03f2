/*
 * Registers the suite's two named clipboard formats once, on first use, and maps an element kind
 * to its format, giving the drop-file list for every other kind.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/host/ClipboardFormats.h"

#include "fslib/tree/FileElement.h"

#include "platform/ui/Clipboard.h"

namespace fslib {
namespace {

struct Formats {
    UINT virtualDrive = RegisterClipboardFormatA("TVK_Virtual_Drive");
    UINT categorisedDrive = RegisterClipboardFormatA("TVK_Categorised_Drive");
};

const Formats& Registered()
{
    // Both names are registered together when this static is first built, on whichever call comes
    // first.
    static const Formats formats;
    return formats;
}

} // namespace

void RegisterClipboardFormats()
{
    Registered();
}

UINT VirtualDriveClipboardFormat()
{
    return Registered().virtualDrive;
}

UINT CategorisedDriveClipboardFormat()
{
    return Registered().categorisedDrive;
}

UINT ClipboardFormatForKind(int kind)
{
    switch (kind) {
    case kKindVirtual:
        return VirtualDriveClipboardFormat();
    case kKindCategorised:
        return CategorisedDriveClipboardFormat();
    default:
        return kDropFilesFormat;
    }
}

} // namespace fslib
