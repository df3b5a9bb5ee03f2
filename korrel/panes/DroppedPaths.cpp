/*
 * Reads the file paths out of dropped data. The first offered of the drop-files format and the two
 * drive formats yields a global block. That block is read as a drop-files list.
 */
#include "korrel/panes/DroppedPaths.h"

#include "fslib/host/ClipboardFormats.h"

#include "platform/ui/DragDrop.h"

namespace korrel {

bool OffersDroppedFiles(COleDataObject& data)
{
    return data.IsDataAvailable(fslib::kDropFilesFormat) || data.IsDataAvailable(fslib::VirtualDriveClipboardFormat())
        || data.IsDataAvailable(fslib::CategorisedDriveClipboardFormat());
}

std::vector<CString> DroppedPaths(COleDataObject& data, HGLOBAL& block)
{
    for (const UINT format :
        { fslib::kDropFilesFormat, fslib::VirtualDriveClipboardFormat(), fslib::CategorisedDriveClipboardFormat() }) {
        // A format of 0 is skipped. When no format is offered, `block` keeps whatever value the
        // caller passed in.
        if (format != 0 && data.IsDataAvailable(format)) {
            block = data.GetGlobalData(format);
            break;
        }
    }
    return PathsOfDropList(block);
}

std::vector<CString> PathsOfDropList(HGLOBAL block)
{
    std::vector<CString> paths;
    if (block == nullptr)
        return paths;
    auto drop = static_cast<HDROP>(block);
    // Index 0xFFFFFFFF asks for the file count. A query with no buffer gives a name's length
    // without its terminator, hence length + 1.
    const UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFile(drop, i, nullptr, 0);
        std::vector<char> buffer(length + 1, '\0');
        ::DragQueryFile(drop, i, buffer.data(), length + 1);
        paths.emplace_back(buffer.data());
    }
    return paths;
}

} // namespace korrel
