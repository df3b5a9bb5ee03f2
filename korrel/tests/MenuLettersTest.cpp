// The explorer's menus as the built resources hold them: the panes' context menus carry the labels
// their panes are known by, and no two items of a menu answer the same typed letter.
#include "HeadlessExplorer.h"

#include "platform/ui/Menus.h"
#include "platform/ui/Resources.h"
#include "platform/ui/menus/MenuModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The labels of the first pop-up of a menu resource, separators left out.
std::vector<std::string> Labels(UINT menuId)
{
    std::vector<std::string> labels;
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(menuId)));
    HMENU popup = menu != nullptr ? GetSubMenu(menu, 0) : nullptr;
    for (int i = 0; popup != nullptr && i < GetMenuItemCount(popup); ++i) {
        if (GetMenuItemID(popup, i) == 0)
            continue;
        char text[128] = {};
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        labels.push_back(text);
    }
    if (menu != nullptr)
        DestroyMenu(menu);
    return labels;
}

class MenuLettersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(korrel::test::UseHeadlessScreenWithExplorerResources()); }
    void TearDown() override { ui::ClearResources(); }
};

TEST_F(MenuLettersTest, NoTwoItemsOfAContextMenuAnswerTheSameLetter)
{
    for (UINT menu : { 104u, 105u, 113u, 114u }) {
        std::map<char, std::string> taken;
        for (const std::string& label : Labels(menu)) {
            const char letter = ui::MnemonicOf(label);
            if (letter == 0)
                continue;
            const auto [at, fresh] = taken.emplace(letter, label);
            EXPECT_TRUE(fresh) << "menu " << menu << ": '" << label << "' and '" << at->second << "' share " << letter;
        }
    }
}

TEST_F(MenuLettersTest, TheFolderAndDriveMenusHoldTheirItemsInTheirOrder)
{
    EXPECT_EQ(Labels(105),
        (std::vector<std::string> { "&Open", "&New Folder", "Delete\tDel", "Rename", "&Copy", "&Move (cut)", "Properties" }));
    EXPECT_EQ(Labels(114),
        (std::vector<std::string> { "Categorize...", "File &Inclusion", "New &Virtual Drive", "&New Folder", "&Copy",
            "&Delete Virtual / Categorized Drive(s)", "R&ename Virtual Drive", "&Remove Categorization", "&Properties" }));
}

} // namespace
