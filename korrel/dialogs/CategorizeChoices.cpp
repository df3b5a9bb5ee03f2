/*
 * Turns the categorise dialog's answers into three things: which controls are enabled, a cleaned
 * set of choices, and a FileCategoriser. EnablingFor decides what is allowed.
 * DropDisabledSecondLevel uses it to clear a second level that the first level forbids, and
 * MakeCategoriser builds from the choices. RememberedCategorizeChoices holds one function-local
 * static copy for the dialog to reuse.
 */
#include "korrel/dialogs/CategorizeChoices.h"

#include "fslib/categorised/FileCategoriser.h"

#include "platform/win32/Drives.h"

namespace korrel {

namespace {

bool IsDateLevel(int level)
{
    return level == kLevelYear || level == kLevelMonth || level == kLevelWeek;
}

bool IsRealLevel(int level)
{
    // Filename through Week are real levels; None and Unset are not.
    return level >= kLevelFilename && level < kLevelNone;
}

int CategoryModeOf(int level)
{
    // Filename becomes kCategoryFirstLetter. Every other real level is passed to the categoriser
    // as its mode unchanged.
    return level == kLevelFilename ? kCategoryFirstLetter : level;
}

} // namespace

CategorizeEnabling EnablingFor(const CategorizeChoices& choices)
{
    CategorizeEnabling enabling;
    const int first = choices.firstLevel;
    enabling.dateList = IsDateLevel(first) || IsDateLevel(choices.secondLevel);
    const bool grouped = IsRealLevel(first);
    enabling.secondLevel[kLevelFilename] = grouped && first != kLevelFilename;
    enabling.secondLevel[kLevelType] = grouped && first != kLevelType;
    for (int level : { kLevelYear, kLevelMonth, kLevelWeek })
        enabling.secondLevel[static_cast<std::size_t>(level)] = grouped && !IsDateLevel(first);
    const bool anyDrive = choices.includeCdRoms || choices.includeLocal || choices.includeNetwork
        || choices.includeRemovable;
    // OK needs a first level to be chosen (None counts, since 5 ≥ 0) and at least one kind of
    // drive.
    enabling.ok = first >= 0 && anyDrive;
    return enabling;
}

CategorizeChoices DropDisabledSecondLevel(const CategorizeChoices& choices)
{
    CategorizeChoices result = choices;
    const CategorizeEnabling enabling = EnablingFor(choices);
    // Example: a first level of Month and a second of Week. Week is disabled, so the second level
    // becomes kLevelUnset.
    if (IsRealLevel(result.secondLevel) && !enabling.secondLevel[static_cast<std::size_t>(result.secondLevel)])
        result.secondLevel = kLevelUnset;
    return result;
}

std::unique_ptr<FileCategoriser> MakeCategoriser(const CategorizeChoices& choices)
{
    if (!IsRealLevel(choices.firstLevel))
        return nullptr;
    auto categoriser = std::make_unique<FileCategoriser>(CategoryModeOf(choices.firstLevel));
    categoriser->SetDateSelector(choices.dateUsed);
    if (IsRealLevel(choices.secondLevel))
        categoriser->SetSubMode(CategoryModeOf(choices.secondLevel));
    if (choices.includeCdRoms)
        categoriser->AddDriveType(DRIVE_CDROM);
    if (choices.includeLocal)
        categoriser->AddDriveType(DRIVE_FIXED);
    if (choices.includeNetwork)
        categoriser->AddDriveType(DRIVE_REMOTE);
    if (choices.includeRemovable)
        categoriser->AddDriveType(DRIVE_REMOVABLE);
    return categoriser;
}

CategorizeChoices& RememberedCategorizeChoices()
{
    static CategorizeChoices remembered;
    return remembered;
}

} // namespace korrel
