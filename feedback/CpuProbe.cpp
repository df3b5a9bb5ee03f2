/*
 * Fills text with the processor's description, its family named too.
 */
#include "feedback/PcProbes.h"

#include "suite/system/SystemTexts.h"

namespace feedback {

void GetCpuType(CString& text)
{
    GetCPUDescription(text, suite::CloneNaming::WithFamily);
}

} // namespace feedback
