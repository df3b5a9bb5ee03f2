/*
 * Counts walked elements of the kind given; answering 0 keeps walking.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/tree/DoItAction.h"

#include "fslib/tree/FileElement.h"

int CCountPinnedAction::Action(CFileElement* element)
{
    if (element && element->GetKind() == m_kind)
        ++m_count;
    return 0;
}
