// The READMEs' tables stay tables a reader takes in at a glance: no cell runs past 250 characters
// (the detail goes below the table, as prose or a list).

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLongestCell = 250;

// Characters, not bytes: a cell may hold letters of any script.
std::size_t Characters(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cells of a table row: split at bars outside code spans, "\|" kept as text.
std::vector<std::string> Cells(const std::string& row)
{
    std::vector<std::string> cells;
    std::string cell;
    bool code = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (c == '\\' && i + 1 < row.size()) {
            cell += row.substr(i++, 2);
            continue;
        }
        if (c == '`')
            code = !code;
        if (c == '|' && !code) {
            cells.push_back(Trimmed(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(Trimmed(cell));
    return cells;
}

TEST(ReadmeTables, NoCellRunsPastTwoHundredFiftyCharacters)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    const fs::path root = SOURCE_ROOT;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || it->path().extension() != ".md")
            continue;
        std::ifstream in(it->path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (Trimmed(line).rfind('|', 0) != 0)
                continue;
            for (const std::string& cell : Cells(line))
                if (Characters(cell) > kLongestCell)
                    found.push_back(fs::relative(it->path(), root).string() + ":" + std::to_string(number) + ": "
                        + std::to_string(Characters(cell)) + " characters: " + cell.substr(0, 60) + "...");
        }
    }
    std::string list;
    for (const std::string& cell : found)
        list += "\n  " + cell;
    EXPECT_TRUE(found.empty()) << "table cells past " << kLongestCell << " characters:" << list;
}

} // namespace
