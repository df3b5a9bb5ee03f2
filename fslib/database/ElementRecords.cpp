/*
 * Maps a record's class tag to a new, empty element of that class, ready to load its record. An
 * unknown tag gives none.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/database/ElementRecords.h"

#include "fslib/categorised/LinkFileElement.h"
#include "fslib/tree/FileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

CFileElement* NewElementForTag(DWORD tag)
{
    switch (tag) {
    case kTagFileElement:
        return new CFileElement;
    case kTagVirtualFileElement:
        return new CVirtualFileElement;
    case kTagLinkFileElement:
        return new CLinkFileElement;
    default:
        return nullptr;
    }
}
