// Categorising the drives: the key buttons of the categorise page (first by name, type or date,
// then by another or none), the categoriser they describe, and building or removing the
// categorised drives.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelTables.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/categorised/FileCategoriser.h"
#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Drives.h"

namespace {

// The first key's values and the second key's.
constexpr int kCatFirstName = 0;
constexpr int kCatFirstType = 1;
constexpr int kCatFirstDate = 2;
// The second key's values sit one above the first key's because 0 means no second key;
// BuildCategoriser takes the one back off for type and date.
constexpr int kCatSecondNone = 0;
constexpr int kCatSecondName = 1;
constexpr int kCatSecondType = 2;
constexpr int kCatSecondDate = 3;

// Gives the LCD word for a first key. The values 2 to 4 all read DATE, and anything outside 0 to 4
// (the range BuildCategoriser accepts) reads NONE.
const char* FirstKeyText(int key)
{
    switch (key) {
    case 0:
        return "NAME";
    case 1:
        return "TYPE";
    case 2:
    case 3:
    case 4:
        return "DATE";
    default:
        return "NONE";
    }
}

// Gives the LCD word for a second key, shifted by one from FirstKeyText. Here 3 to 5 read DATE,
// and 0 or anything outside 1 to 5 reads NONE.
const char* SecondKeyText(int key)
{
    switch (key) {
    case 1:
        return "NAME";
    case 2:
        return "TYPE";
    case 3:
    case 4:
    case 5:
        return "DATE";
    default:
        return "NONE";
    }
}

}

void zoltControlPanel::ShowCategoriseText()
{
    // For example, a first key of 1 and a second key of 3 put "Categorise... first by...TYPE ...
    // then by...DATE " on the strip.
    SetLcdText(std::string("Categorise... first by...") + FirstKeyText(categorise.firstKey) + " ... then by..."
        + SecondKeyText(categorise.secondKey) + " ");
}

std::unique_ptr<FileCategoriser> zoltControlPanel::BuildCategoriser() const
{
    // Without a categoriser, StepCategorise attaches nothing and only reshows the text.
    if (categorise.firstKey < 0 || categorise.firstKey > 4)
        return nullptr;
    // A name key becomes the first-letter mode. Type and date keys go through as they are, so type
    // (1) stays mode 1.
    auto categoriser = std::make_unique<FileCategoriser>(categorise.firstKey == kCatFirstName ? kCategoryFirstLetter : categorise.firstKey);
    // The date selector is set whatever the keys are; the categoriser decides whether it applies.
    categoriser->SetDateSelector(categorise.dateSelector);
    // A second key by name gives first-letter sub mode, and 2 to 5 lose one. So date (3) becomes
    // sub mode 2, the same value a first key of date uses. A second key of none leaves no sub mode
    // set.
    if (categorise.secondKey == kCatSecondName)
        categoriser->SetSubMode(kCategoryFirstLetter);
    else if (categorise.secondKey >= 2 && categorise.secondKey <= 5)
        categoriser->SetSubMode(categorise.secondKey - 1);
    // Each drive-type flag adds its Windows drive type; with no flag set, no type is added.
    if (categorise.driveCdRom)
        categoriser->AddDriveType(DRIVE_CDROM);
    if (categorise.driveFixed)
        categoriser->AddDriveType(DRIVE_FIXED);
    if (categorise.driveRemote)
        categoriser->AddDriveType(DRIVE_REMOTE);
    if (categorise.driveRemovable)
        categoriser->AddDriveType(DRIVE_REMOVABLE);
    return categoriser;
}

void zoltControlPanel::CategoriseKey(int command)
{
    // The page can be null, and then `set` does nothing and `litNow` is false.
    zoltControlPanelPage* page = GetCurrentPage();
    const auto set = [page](int button, bool lit) {
        if (page != nullptr)
            page->SetButtonState(button, lit);
    };
    // The press has already toggled the button.
    const bool litNow = page != nullptr && page->IsButtonLit(command);
    // A first key cannot take the second key's value, and the other way round.
    const auto first = [&](int key, int secondSame, int others1, int others2) {
        // The pressed first key is refused when the second key already holds the same value. Its
        // button goes dark again and `firstKey` is unchanged. Otherwise the pressed key stays lit
        // even if the press toggled it off, so one first key is always shown lit.
        if (categorise.secondKey == secondSame) {
            set(command, false);
            return;
        }
        set(command, true);
        set(others1, false);
        set(others2, false);
        categorise.firstKey = key;
    };
    const auto then = [&](int key, int firstSame, int others1, int others2) {
        // Pressing a lit second-key button off returns the second key to none.
        if (!litNow) {
            categorise.secondKey = kCatSecondNone;
            return;
        }
        // For example, with the first key on date (2), pressing "then by date" is refused and the
        // button goes dark again.
        if (categorise.firstKey == firstSame) {
            set(command, false);
            return;
        }
        set(others1, false);
        set(others2, false);
        categorise.secondKey = key;
    };
    switch (command) {
    case zolt::panel::kCmdFirstDate:
        first(kCatFirstDate, kCatSecondDate, zolt::panel::kCmdFirstType, zolt::panel::kCmdFirstName);
        break;
    case zolt::panel::kCmdFirstType:
        first(kCatFirstType, kCatSecondType, zolt::panel::kCmdFirstDate, zolt::panel::kCmdFirstName);
        break;
    case zolt::panel::kCmdFirstName:
        first(kCatFirstName, kCatSecondName, zolt::panel::kCmdFirstDate, zolt::panel::kCmdFirstType);
        break;
    case zolt::panel::kCmdThenDate:
        then(kCatSecondDate, kCatFirstDate, zolt::panel::kCmdThenType, zolt::panel::kCmdThenName);
        break;
    case zolt::panel::kCmdThenType:
        then(kCatSecondType, kCatFirstType, zolt::panel::kCmdThenDate, zolt::panel::kCmdThenName);
        break;
    case zolt::panel::kCmdThenName:
        then(kCatSecondName, kCatFirstName, zolt::panel::kCmdThenDate, zolt::panel::kCmdThenType);
        break;
    // Commands that are not key buttons leave the strip as it is.
    default:
        return;
    }
    ShowCategoriseText();
}

void zoltControlPanel::StartCategorise(zoltControlPanelButton* button)
{
    machine.initiatingButton = button;
    SetLcdText("< Press the ESC (escape) button on keyboard to cancel > ");
    // One pass first, so the text is on screen before the build holds the loop.
    machine.Wait(1);
    // StepCategorise takes this state up on a later Tick.
    machine.SetPendingState(PanelState::Categorise);
}

void zoltControlPanel::Uncategorise(zoltControlPanelButton* button)
{
    machine.initiatingButton = button;
    // Attaching no categoriser is how this removes the categorised drives before the refresh.
    if (FileSystemRoot* root = TheDatabaseManager().GetRoot())
        root->Attach(nullptr);
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
    Unlight();
}

bool zoltControlPanel::StepCategorise()
{
    // It returns false outside its state, so the caller can try the other steps.
    if (machine.PendingState() != PanelState::Categorise)
        return false;
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    std::unique_ptr<FileCategoriser> categoriser = BuildCategoriser();
    // The root takes the categoriser only when both exist. Otherwise the unique_ptr frees it on
    // return.
    if (root != nullptr && categoriser != nullptr) {
        // The root takes it; 2 when the user cancelled the build.
        if (root->Attach(categoriser.release()) != 2) {
            // The notice and the refresh come only after a build that was not cancelled.
            Notice("", "Categorization complete. Use", "the maps or the elevator to", "reach the new floors");
            if (owner != nullptr)
                owner->MessagePump(CMDMSG_REFRESH, 0, nullptr);
        }
    }
    // The strip is reset either way, and the Unlight state lets a later pass switch the button
    // off.
    ShowCategoriseText();
    machine.SetPendingState(PanelState::Unlight);
    return true;
}
