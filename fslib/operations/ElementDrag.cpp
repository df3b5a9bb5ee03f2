// An element's drag: its drop-file list offered through the class library's data source, under
// the clipboard format of its kind, so that the suite's drop targets know what they are given.

#include "fslib/PlatformTypes.h"

#include "fslib/host/ClipboardFormats.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/afx/AfxOle.h"

DWORD CFileElement::DoDragDrop(HGLOBAL list, DWORD effects)
{
    if (!list)
        return DROPEFFECT_NONE;
    COleDataSource source;
    source.CacheGlobalData(fslib::ClipboardFormatForKind(GetKind()), list);
    const DROPEFFECT effect = source.DoDragDrop(effects);
    source.Empty();
    return effect;
}

DWORD CFileElement::BeginDrag()
{
    return DoDragDrop(AddToDropFiles(NewDropFiles()), DROPEFFECT_COPY | DROPEFFECT_MOVE);
}
