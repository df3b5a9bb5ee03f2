/*
 * Counts non-null elements whose kind equals m_kind; Action always returns 0.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/DoItAction.h"

#include "fslib/FileElement.h"

int CCountPinnedAction::Action(CFileElement* element)
{
    if (element && element->GetKind() == m_kind)
        ++m_count;
    return 0;
}
