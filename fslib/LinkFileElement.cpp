/*
 * Writes and reads a link entry's record: the base element fields, then the key of the element the
 * link stands for.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/LinkFileElement.h"

#include "fslib/ZyArchive.h"

#include "platform/core/CArchive.h"

IMPLEMENT_SERIAL(CLinkFileElement, CFileElement, 1)

void CLinkFileElement::Store(CArchive& ar) const
{
    StoreBase(ar);
    ar << m_targetKey;
}

void CLinkFileElement::Load(ZyArchive& ar)
{
    LoadBase(ar);
    // The key is read only after a good base record, in the order Store writes it.
    if (!ar.Failed())
        ar.Archive() >> m_targetKey;
}
