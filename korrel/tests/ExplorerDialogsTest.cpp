/*
 * Tests the explorer's file-type filter and categorize dialogs, first through their model objects
 * and then as real dialogs on the headless display. The FilterChoice tests fill the model from a
 * fixed list of registered types and a CFileFilter. They then drive clicks, typed types, sorting
 * and Apply, and compare the ticked type rows and the chosen rows by extension. The dialog tests
 * install a modal responder that inspects the opened dialog, keeps a screenshot, sends clicks or
 * commands and answers IDOK or IDCANCEL, so EditInclusionList and AskForCategoriser run with no
 * user. The ExplorerDialogTest fixture sets the display, resources, drive and a registry file
 * before any dialog opens.
 */
#include "korrel/dialogs/CategorizeDialog.h"
#include "korrel/dialogs/FilterChoice.h"
#include "korrel/dialogs/OmvarFilterDialog.h"

#include "KeepShot.h"

#include "fslib/categorised/FileCategoriser.h"
#include "fslib/types/FileFilter.h"

#include "suite/resources/ResourceScript.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

// Collects each row's extension in row order, or with onlyTicked only the rows whose included flag
// is set, so either list of a FilterChoice can be compared with a plain vector of strings.
std::vector<std::string> ExtensionsOf(const std::vector<korrel::FileTypeRow>& rows, bool onlyTicked = false)
{
    std::vector<std::string> extensions;
    for (const auto& row : rows)
        if (!onlyTicked || row.included)
            extensions.emplace_back(static_cast<const char*>(row.extension));
    return extensions;
}

// Walks the filter's positions from GetStartPosition until a null position, in the filter's own
// order. The tests expect the extensions back in upper case, so ".txt" added comes out as ".TXT".
std::vector<std::string> FilterExtensions(const CFileFilter& filter)
{
    std::vector<std::string> extensions;
    for (POSITION at = filter.GetStartPosition(); at != nullptr; at = filter.GetNextPosition(at))
        extensions.emplace_back(static_cast<const char*>(filter.GetElementAt(at)->GetExtensionRef()));
    return extensions;
}

// A filter of ".TXT" and ".BMP" and four registered types, one spelt ".Bmp".
class FilterChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_filter.RemoveAll();
        m_filter.AddExtension(".txt", "Text");
        m_filter.AddExtension(".bmp", "Bitmap");
        // Fill matches registered types against the filter without regard to case, so the
        // registered ".Bmp" is ticked by the filter's ".bmp".
        m_choice.Fill(m_registered, m_filter);
    }
    // Every registered row starts unticked; only Fill decides which rows are ticked.
    const std::vector<korrel::FileTypeRow> m_registered {
        { ".zip", "Archive", false },
        { ".Bmp", "Bitmap Image", false },
        { ".txt", "Text Document", false },
        { ".doc", "Document", false },
    };
    CFileFilter m_filter;
    korrel::FilterChoice m_choice;
};

TEST_F(FilterChoiceTest, BothListsOpenSortedByExtensionAndTheTypesTickedWhereTheFilterTakesThem)
{
    // Type rows sort by extension ignoring case (".Bmp" before ".doc"), while the chosen rows show
    // the filter's upper-case spelling.
    EXPECT_EQ(ExtensionsOf(m_choice.Types()), (std::vector<std::string> { ".Bmp", ".doc", ".txt", ".zip" }));
    EXPECT_EQ(ExtensionsOf(m_choice.Types(), true), (std::vector<std::string> { ".Bmp", ".txt" }));
    EXPECT_EQ(ExtensionsOf(m_choice.Chosen()), (std::vector<std::string> { ".BMP", ".TXT" }));
}

TEST_F(FilterChoiceTest, TickingAndUntickingFollowTheClickedRowForTheWholeSelection)
{
    // chosenList picks which list is clicked, clicked is the clicked row, selected is the
    // selection at the click, and ticked and chosen are the expected extensions afterwards.
    struct Case {
        const char* what;
        bool chosenList;
        int clicked;
        std::set<int> selected;
        std::vector<std::string> ticked, chosen;
    };
    // Type rows: 0 .Bmp (ticked), 1 .doc, 2 .txt (ticked), 3 .zip. Chosen rows: 0 .BMP, 1 .TXT.
    const Case cases[] = {
        { "tick one type", false, 1, {}, { ".Bmp", ".doc", ".txt" }, { ".BMP", ".doc", ".TXT" } },
        { "tick a type already chosen adds no second row", false, 2, { 2, 3 }, { ".Bmp" }, { ".BMP" } },
        { "the clicked unticked row ticks the selection", false, 3, { 0, 3 }, { ".Bmp", ".txt", ".zip" },
            { ".BMP", ".TXT", ".zip" } },
        { "a click outside the selection acts alone", false, 0, { 1, 3 }, { ".txt" }, { ".TXT" } },
        { "untick a chosen row unticks its type in any case", true, 0, {}, { ".txt" }, { ".TXT" } },
        { "untick the selected chosen rows", true, 1, { 0, 1 }, {}, {} },
    };
    // Each case fills a fresh choice so that one case's clicks never carry into the next. For
    // example, the third case clicks row 3 (.zip, unticked) with rows 0 and 3 selected: .zip
    // becomes ticked, .Bmp stays ticked, and ".zip" joins the chosen list.
    for (const Case& c : cases) {
        korrel::FilterChoice choice;
        choice.Fill(m_registered, m_filter);
        if (c.chosenList)
            choice.ClickChosenBox(c.clicked, c.selected);
        else
            choice.ClickTypeBox(c.clicked, c.selected);
        EXPECT_EQ(ExtensionsOf(choice.Types(), true), c.ticked) << c.what;
        EXPECT_EQ(ExtensionsOf(choice.Chosen()), c.chosen) << c.what;
    }
}

// A typed type without a leading dot gets one, a type that matches a chosen row ignoring case
// replaces that row (".txt" replaces ".TXT"), and empty text returns false and leaves the list as
// it was.
TEST_F(FilterChoiceTest, ANewTypeGetsItsDotAndReplacesARowOfTheSameType)
{
    struct Case {
        const char* typed;
        bool added;
        std::vector<std::string> chosen;
    };
    // The chosen list stays sorted ignoring case after an addition, so ".pdf" lands between ".BMP"
    // and ".TXT".
    const Case cases[] = {
        { "pdf", true, { ".BMP", ".pdf", ".TXT" } },
        { ".pdf", true, { ".BMP", ".pdf", ".TXT" } },
        { ".txt", true, { ".BMP", ".txt" } },
        { "", false, { ".BMP", ".TXT" } },
    };
    for (const Case& c : cases) {
        korrel::FilterChoice choice;
        choice.Fill(m_registered, m_filter);
        EXPECT_EQ(choice.AddNewType(c.typed, "Mine"), c.added) << c.typed;
        EXPECT_EQ(ExtensionsOf(choice.Chosen()), c.chosen) << c.typed;
    }
}

TEST_F(FilterChoiceTest, OkWritesTheChosenListAndNeverAcceptsEverything)
{
    // Accept-all is switched on first so the check below shows that Apply turns it off.
    m_filter.SetAcceptAll(1);
    // Clicking row 0 with both chosen rows selected unticks both, leaving the chosen list empty.
    m_choice.ClickChosenBox(0, { 0, 1 });
    m_choice.Apply(m_filter);
    EXPECT_EQ(m_filter.GetCount(), 0);
    EXPECT_EQ(m_filter.GetAcceptAll(), 0);
    // With no extensions and accept-all off, the filter refuses even a text file.
    EXPECT_EQ(m_filter.Accepts("a.txt"), 0);

    m_choice.SelectAll(m_registered);
    // Sorting by description orders Archive, Bitmap Image, Document, Text Document, giving .zip,
    // .Bmp, .doc, .txt.
    m_choice.SortChosen(korrel::FileTypeColumn::kDescription);
    EXPECT_EQ(ExtensionsOf(m_choice.Chosen()), (std::vector<std::string> { ".zip", ".Bmp", ".doc", ".txt" }));
    // Apply writes the chosen rows in their shown order, upper-cased, rather than re-sorting them
    // by extension.
    m_choice.Apply(m_filter);
    EXPECT_EQ(FilterExtensions(m_filter), (std::vector<std::string> { ".ZIP", ".BMP", ".DOC", ".TXT" }));

    // Reset gives exactly as many chosen rows as a fresh filter's default list holds, and the
    // ticked types show that .zip is not among them.
    m_choice.ResetToDefault(m_registered);
    EXPECT_EQ(m_choice.Chosen().size(), static_cast<std::size_t>(CFileFilter().GetCount()));
    EXPECT_EQ(ExtensionsOf(m_choice.Types(), true), (std::vector<std::string> { ".Bmp", ".doc", ".txt" }))
        << "the default list has no archives";
}

// The dialogs on the headless screen with the explorer's resources and a registry of three types.
class ExplorerDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        display::Install(std::make_unique<display::HeadlessBackend>());
        ui::ClearResources();
        std::string error;
        ASSERT_TRUE(suite::AddProgramResources(std::string(KORREL_ART_FOLDER) + "/res", &error)) << error;
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        std::ofstream(*win32::HostPathOf("C:\\Windows\\Registry.ini")) << "[HKEY_CLASSES_ROOT\\.txt]\n@=txtfile\n"
                                                                          "[HKEY_CLASSES_ROOT\\txtfile]\n@=Text Document\n"
                                                                          "[HKEY_CLASSES_ROOT\\.png]\n@=pngfile\n"
                                                                          "[HKEY_CLASSES_ROOT\\pngfile]\n@=PNG Picture\n"
                                                                          "[HKEY_CLASSES_ROOT\\.ogg]\n@=oggfile\n";
        // The reload is needed so that type lookups see the file just written.
        win32::ReloadRegistry();
        korrel::RememberedCategorizeChoices() = {};
    }
    void TearDown() override
    {
        // The responders capture a test body's locals by reference, so they are removed here
        // before any later modal dialog could call them.
        ui::SetModalResponder(nullptr);
        ui::ClearResources();
        win32::ReloadRegistry();
    }

    TempDrive m_drive;
};

TEST_F(ExplorerDialogTest, TheFilterDialogListsTheRegisteredTypesAndOnlyOkChangesTheFilter)
{
    CFileFilter filter;
    filter.RemoveAll();
    filter.AddExtension(".txt", "");
    std::vector<std::string> typeRows;
    // Cancel runs first on the same filter, so the filter still holds only ".TXT" when the OK
    // round starts; the other way round, the cancel check would see three extensions.
    for (INT_PTR answer : { IDCANCEL, IDOK }) {
        ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
            HWND dialog = request.window;
            auto* window = dynamic_cast<korrel::OmvarFilterDialog*>(CWnd::FromHandlePermanent(dialog));
            // Windows that are not the filter dialog get no answer from this responder.
            if (window == nullptr)
                return std::nullopt;
            typeRows = ExtensionsOf(window->Choice().Types());
            KeepKorrelShot(dialog, "filter-dialog.png");
            // Take ".txt" off the chosen list, then answer.
            ::SendMessageA(dialog, WM_COMMAND, korrel::kFilterSelectAll, 0);
            return static_cast<int>(answer);
        });
        // EditInclusionList returns true only on OK, and the filter changes only then.
        const bool ok = korrel::EditInclusionList(filter, nullptr);
        EXPECT_EQ(ok, answer == IDOK);
        EXPECT_EQ(typeRows, (std::vector<std::string> { ".ogg", ".png", ".txt" }));
        if (answer == IDCANCEL)
            EXPECT_EQ(FilterExtensions(filter), (std::vector<std::string> { ".TXT" }));
        else
            EXPECT_EQ(FilterExtensions(filter), (std::vector<std::string> { ".OGG", ".PNG", ".TXT" }));
    }
}

TEST(CategorizeChoices, TheFirstLevelDecidesWhatTheSecondLevelAndOkMayBe)
{
    using korrel::CategorizeChoices;
    struct Case {
        const char* what;
        CategorizeChoices choices;
        bool dateList;
        std::array<bool, 5> second;
        bool ok;
    };
    // Only the fields set below differ from a default CategorizeChoices, which is also what the
    // dialog shows at its first opening.
    CategorizeChoices byMonth;
    byMonth.firstLevel = korrel::kLevelMonth;
    CategorizeChoices byName;
    byName.firstLevel = korrel::kLevelFilename;
    byName.secondLevel = korrel::kLevelYear;
    CategorizeChoices none;
    none.firstLevel = korrel::kLevelNone;
    CategorizeChoices noDrive;
    noDrive.includeLocal = 0;
    CategorizeChoices unset;
    unset.firstLevel = korrel::kLevelUnset;
    // The date list is enabled only when a date level is picked at either level (month, or name
    // then year). OK needs a first level set and a drive type included: "none" allows OK with
    // every control disabled, while an unset first level or no drive ticked refuses it.
    const Case cases[] = {
        { "first opening", CategorizeChoices {}, false, { true, false, true, true, true }, true },
        { "by month", byMonth, true, { true, true, false, false, false }, true },
        { "by name, then year", byName, true, { false, true, true, true, true }, true },
        { "none", none, false, { false, false, false, false, false }, true },
        { "no drive ticked", noDrive, false, { true, false, true, true, true }, false },
        { "nothing chosen", unset, false, { false, false, false, false, false }, false },
    };
    for (const Case& c : cases) {
        const korrel::CategorizeEnabling enabling = korrel::EnablingFor(c.choices);
        EXPECT_EQ(enabling.dateList, c.dateList) << c.what;
        EXPECT_EQ(enabling.secondLevel, c.second) << c.what;
        EXPECT_EQ(enabling.ok, c.ok) << c.what;
    }
    // A second level the first level disables is reset to unset: week goes under a month first
    // level, while type survives.
    byMonth.secondLevel = korrel::kLevelWeek;
    EXPECT_EQ(korrel::DropDisabledSecondLevel(byMonth).secondLevel, korrel::kLevelUnset);
    byMonth.secondLevel = korrel::kLevelType;
    EXPECT_EQ(korrel::DropDisabledSecondLevel(byMonth).secondLevel, korrel::kLevelType);
}

TEST(CategorizeChoices, TheCategoriserTakesTheModesTheDateAndTheTickedDriveTypes)
{
    struct Case {
        int first, second;
        int mode, subMode;
    };
    // A second level of None or Unset gives sub-mode 0, and each other level maps to its kCategory
    // mode.
    const Case cases[] = {
        { korrel::kLevelFilename, korrel::kLevelNone, kCategoryFirstLetter, 0 },
        { korrel::kLevelType, korrel::kLevelFilename, kCategoryExtension, kCategoryFirstLetter },
        { korrel::kLevelYear, korrel::kLevelType, kCategoryYear, kCategoryExtension },
        { korrel::kLevelMonth, korrel::kLevelUnset, kCategoryMonth, 0 },
        { korrel::kLevelWeek, korrel::kLevelFilename, kCategoryWeek, kCategoryFirstLetter },
    };
    for (const Case& c : cases) {
        korrel::CategorizeChoices choices;
        choices.firstLevel = c.first;
        choices.secondLevel = c.second;
        // The date choice is passed through unchanged as the categoriser's date selector.
        choices.dateUsed = 2;
        choices.includeCdRoms = 1;
        choices.includeRemovable = 1;
        const auto categoriser = korrel::MakeCategoriser(choices);
        ASSERT_NE(categoriser, nullptr) << c.first;
        EXPECT_EQ(categoriser->GetMode(), c.mode) << c.first;
        EXPECT_EQ(categoriser->GetSubMode(), c.subMode) << c.first;
        EXPECT_EQ(categoriser->GetDateSelector(), 2);
        // Local drives are included by default, so adding CD-ROMs and removable drives gives the
        // three drive types.
        EXPECT_EQ(categoriser->GetDriveTypes(), (std::set<UINT> { DRIVE_REMOVABLE, DRIVE_FIXED, DRIVE_CDROM }));
    }
    korrel::CategorizeChoices none;
    none.firstLevel = korrel::kLevelNone;
    // A first level of None produces no categoriser at all.
    EXPECT_EQ(korrel::MakeCategoriser(none), nullptr);
}

TEST_F(ExplorerDialogTest, TheCategorizeDialogOpensWithTheLastAnswersAndNoneGivesNoCategoriser)
{
    std::vector<korrel::CategorizeChoices> seen;
    std::vector<bool> okEnabled, dateEnabled, thenYearEnabled;
    std::vector<UINT> clicks;
    ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
        HWND dialog = request.window;
        auto* window = dynamic_cast<korrel::CategorizeDialog*>(CWnd::FromHandlePermanent(dialog));
        if (window == nullptr)
            return std::nullopt;
        // UpdateData(TRUE) copies the controls into the dialog's choices before they are read.
        window->UpdateData(TRUE);
        seen.push_back(window->Choices());
        if (seen.size() == 1)
            KeepKorrelShot(dialog, "categorize-dialog.png");
        for (UINT id : clicks)
            ::SendMessageA(::GetDlgItem(dialog, static_cast<int>(id)), BM_CLICK, 0, 0);
        okEnabled.push_back(::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != 0);
        dateEnabled.push_back(::IsWindowEnabled(::GetDlgItem(dialog, korrel::kCategorizeDateList)) != 0);
        thenYearEnabled.push_back(::IsWindowEnabled(::GetDlgItem(dialog, korrel::kCategorizeThenYear)) != 0);
        // A disabled OK is answered with Cancel, so AskForCategoriser returns false when OK is
        // disabled.
        return okEnabled.back() ? IDOK : IDCANCEL;
    });

    // First opening: Type, Date Modified, Local Drives, Then by None. Choose Year, Month then
    // Week of the second level (a date: it is unchecked at once) and Type.
    std::unique_ptr<FileCategoriser> made;
    // clicks is captured by reference, so reassigning it between calls changes what the next
    // opening clicks.
    clicks = { korrel::kCategorizeFirstMonth, korrel::kCategorizeThenWeek, korrel::kCategorizeThenType };
    ASSERT_TRUE(korrel::AskForCategoriser(nullptr, made));
    EXPECT_EQ(seen[0], korrel::CategorizeChoices {});
    EXPECT_TRUE(dateEnabled[0]);
    EXPECT_FALSE(thenYearEnabled[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMode(), kCategoryMonth);
    EXPECT_EQ(made->GetSubMode(), kCategoryExtension);

    // The next opening shows those answers; unticking the only drive box disables OK.
    clicks = { korrel::kCategorizeLocal };
    // Unticking the only drive box disables OK, so the responder cancels and the call returns
    // false.
    EXPECT_FALSE(korrel::AskForCategoriser(nullptr, made));
    EXPECT_EQ(seen[1].firstLevel, korrel::kLevelMonth);
    EXPECT_EQ(seen[1].secondLevel, korrel::kLevelType);
    EXPECT_FALSE(okEnabled[1]);

    // None with OK: no categoriser, which the callers take as taking categorisation away.
    clicks = { korrel::kCategorizeFirstNone };
    // made is preset to a categoriser so that the check below shows that None with OK resets it to
    // null, rather than leaving it untouched.
    made = std::make_unique<FileCategoriser>(kCategoryExtension);
    ASSERT_TRUE(korrel::AskForCategoriser(nullptr, made));
    EXPECT_EQ(made, nullptr);
}

} // namespace
