#pragma once

// The answers of the categorise dialog: how the files are grouped at the first and second level,
// which date the date groupings use and which kinds of drives take part. They are remembered for
// the dialog's next opening while the program runs, and make the categoriser of a new drive.

#include "fslib/Forward.h"

#include <array>
#include <memory>

namespace korrel {

// The groupings in the order of the dialog's radio buttons; -1 is none chosen.
enum CategorizeLevel : int {
    kLevelUnset = -1,
    kLevelFilename = 0,
    kLevelType = 1,
    kLevelYear = 2,
    kLevelMonth = 3,
    kLevelWeek = 4,
    kLevelNone = 5,
};

struct CategorizeChoices {
    int firstLevel { kLevelType };
    int includeCdRoms { 0 };
    int includeLocal { 1 };
    int includeNetwork { 0 };
    int includeRemovable { 0 };
    int dateUsed { 1 }; // 0 created, 1 modified, 2 last accessed
    int secondLevel { kLevelNone };

    bool operator==(const CategorizeChoices&) const = default;
};

// What the choices allow: the date list, the second level's Filename, Type, Year, Month and Week
// buttons (None is always there), and OK.
struct CategorizeEnabling {
    bool dateList { false };
    std::array<bool, 5> secondLevel {};
    bool ok { false };
};
CategorizeEnabling EnablingFor(const CategorizeChoices& choices);

// A second level whose button the first level disables is cleared.
CategorizeChoices DropDisabledSecondLevel(const CategorizeChoices& choices);

// The categoriser the choices describe; none for a first level of None (the caller then takes the
// categorisation away) or none chosen.
std::unique_ptr<FileCategoriser> MakeCategoriser(const CategorizeChoices& choices);

// The choices the dialog opens with, kept for the run of the program.
CategorizeChoices& RememberedCategorizeChoices();

} // namespace korrel
