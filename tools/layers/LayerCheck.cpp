/*
 * Checks quoted #include lines against a layer order. CheckTree reads the ordered folder list from
 * the root CMakeLists.txt, then each listed folder's README.md for its public headers and the
 * folders it does not use, walks the tree for source files, and gives each file to the longest
 * listed folder that holds it. Each quoted include that reaches another listed folder is tested,
 * and one that breaks a rule is recorded as a Violation that Describe turns into one line of text.
 */
#include "tools/layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace layers {

namespace {

std::optional<std::string> ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything from the first '#' onwards is dropped, wherever it stands in the line.
std::string StripCMakeComment(std::string_view line)
{
    const auto hash = line.find('#');
    return std::string(hash == std::string_view::npos ? line : line.substr(0, hash));
}

// Judged by extension alone, and case matters: ".H" is not a source.
bool IsSource(const fs::path& path)
{
    const auto extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

// Folders never walked: version control, build trees, anything hidden.
bool Skipped(const fs::path& name)
{
    const auto text = name.string();
    // Empty names, names starting with '.', and any name starting with "build", such as
    // "build-release" or "builder", are skipped.
    return text.empty() || text[0] == '.' || text.rfind("build", 0) == 0;
}

// The folder of the list that holds a root-relative path (the longest that matches), or -1.
int OwnerOf(const std::string& path, const std::vector<std::string>& folders)
{
    int owner = -1;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const auto& folder = folders[i];
        // The folder must be followed by '/', so "core" does not own "corelib/a.h", and the
        // longest match wins, so "a/b" owns "a/b/c.h" over "a".
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/'
            && folder.size() > longest) {
            owner = int(i);
            longest = folder.size();
        }
    }
    return owner;
}

// The quoted file name of an #include line, or nothing.
std::optional<std::string> QuotedInclude(std::string_view line)
{
    // Blanks may come before and after '#', so a line such as '  #  include "x.h"' yields x.h; an
    // include in angle brackets yields nothing unless a quote follows later on the line.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#')
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string_view::npos || line.substr(at, 7) != "include")
        return std::nullopt;
    const auto open = line.find('"', at + 7);
    if (open == std::string_view::npos)
        return std::nullopt;
    const auto close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return std::string(line.substr(open + 1, close - open - 1));
}

} // namespace

// Finds the first line holding "set(TARVIK_FOLDERS", skips its 18 characters and reads
// whitespace-separated words, across lines if needed, up to the first ')'; "set(TARVIK_FOLDERS
// core" then "gfx app)" gives core, gfx, app. Without that line the list is empty; without ')' it
// runs to the end.
std::vector<std::string> ReadLayerOrder(std::string_view cmakeLists)
{
    std::vector<std::string> folders;
    std::istringstream in { std::string(cmakeLists) };
    std::string line;
    bool inList = false;
    while (std::getline(in, line)) {
        std::string text = StripCMakeComment(line);
        if (!inList) {
            const auto start = text.find("set(TARVIK_FOLDERS");
            if (start == std::string::npos)
                continue;
            inList = true;
            text = text.substr(start + 18);
        }
        const auto close = text.find(')');
        std::istringstream words(close == std::string::npos ? text : text.substr(0, close));
        std::string word;
        while (words >> word)
            folders.push_back(word);
        if (close != std::string::npos)
            break;
    }
    return folders;
}

namespace {

// The names in backquotes in the README's section whose heading holds `title` (up to the next
// heading of the same or a higher level) that `keep` accepts.
template<typename Keep>
std::vector<std::string> ReadSectionNames(std::string_view readme, std::string_view title, Keep keep)
{
    std::vector<std::string> names;
    std::istringstream in { std::string(readme) };
    std::string line;
    std::size_t level = 0;
    while (std::getline(in, line)) {
        const std::size_t hashes = line.find_first_not_of('#');
        // A heading is one or more '#' followed by a space, so "#tag" is text; hashes is the
        // heading level.
        const bool heading = hashes != std::string::npos && hashes > 0 && line[hashes] == ' ';
        if (heading) {
            // Inside a level-2 section a "###" heading is passed over but the next "##" or "#"
            // ends it; only the first heading holding title opens a section.
            if (level != 0 && hashes <= level)
                break;
            if (level == 0 && line.find(title) != std::string::npos)
                level = hashes;
            continue;
        }
        if (level == 0)
            continue;
        // Backquotes are taken in pairs; a final unpaired one is ignored, and an empty result from
        // keep drops the name.
        for (std::size_t open = line.find('`'); open != std::string::npos;) {
            const auto close = line.find('`', open + 1);
            if (close == std::string::npos)
                break;
            if (auto name = keep(line.substr(open + 1, close - open - 1)); !name.empty())
                names.push_back(std::move(name));
            open = line.find('`', close + 1);
        }
    }
    return names;
}

} // namespace

std::vector<std::string> ReadPublicHeaders(std::string_view readme)
{
    // Only names ending in ".h" with something before it count, so "a.hpp" is dropped.
    return ReadSectionNames(readme, "Public headers", [](std::string name) {
        return name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0 ? name : std::string();
    });
}

std::vector<std::string> ReadBarredFolders(std::string_view readme)
{
    // Trailing slashes are removed, so "gfx/" counts as "gfx"; every non-empty name is kept.
    return ReadSectionNames(readme, "Does not use", [](std::string name) {
        while (!name.empty() && name.back() == '/')
            name.pop_back();
        return name;
    });
}

CheckResult CheckTree(const fs::path& root)
{
    CheckResult result;
    const auto cmake = ReadText(root / "CMakeLists.txt");
    if (!cmake) {
        result.error = "no CMakeLists.txt at " + root.string();
        return result;
    }
    const auto folders = ReadLayerOrder(*cmake);
    if (folders.empty()) {
        result.error = "CMakeLists.txt has no set(TARVIK_FOLDERS ...) list";
        return result;
    }

    // The public headers of the folders that name theirs, and the earlier folders a folder keeps
    // out of.
    std::map<int, std::set<std::string>> publicHeaders;
    // Keyed by folder index; a folder without README.md or without these sections has no such
    // restriction.
    std::map<int, std::set<std::string>> barredFolders;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (const auto readme = ReadText(root / folders[i] / "README.md")) {
            const auto headers = ReadPublicHeaders(*readme);
            if (!headers.empty())
                publicHeaders[int(i)] = { headers.begin(), headers.end() };
            const auto barred = ReadBarredFolders(*readme);
            if (!barred.empty())
                barredFolders[int(i)] = { barred.begin(), barred.end() };
        }
    }

    std::vector<fs::path> files;
    std::error_code error;
    // A directory error ends the walk, and the files found until then are still checked.
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_directory() && Skipped(it->path().filename())) {
            // Keeps the walk out of the skipped folder while still visiting its siblings.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSource(it->path()))
            files.push_back(it->path());
    }
    // Sorted so violations come out in path order for the same tree.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        const std::string relative = file.lexically_relative(root).generic_string();
        const int owner = OwnerOf(relative, folders);
        // Counts every source found, including those outside all listed folders.
        ++result.filesChecked;
        if (owner < 0)
            continue;
        const auto text = ReadText(file);
        if (!text)
            continue;
        std::istringstream in(*text);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const auto included = QuotedInclude(line);
            if (!included)
                continue;
            // A name found beside the including file is taken from there, as the compiler does.
            fs::path target = fs::path(*included);
            // A name found beside the including file becomes root-relative: "b.h" included from
            // "gfx/a.cpp" becomes "gfx/b.h"; otherwise the name is taken as already relative to
            // root.
            if (fs::exists(file.parent_path() / *included))
                target = (file.parent_path() / *included).lexically_normal().lexically_relative(root);
            const std::string targetPath = target.generic_string();
            const int folder = OwnerOf(targetPath, folders);
            // Includes within the same folder, or of files outside every listed folder, are
            // allowed.
            if (folder < 0 || folder == owner)
                continue;
            std::string reason;
            // The checks run in a fixed order and the first that applies gives the only reason: a
            // later folder, a folder the owner's README bars, a tests path, then a header missing
            // from the target's public list.
            if (folder > owner)
                reason = "'" + folders[std::size_t(folder)] + "' comes after '" + folders[std::size_t(owner)] + "' in the layer order";
            else if (const auto it = barredFolders.find(owner);
                     it != barredFolders.end() && it->second.contains(folders[std::size_t(folder)]))
                reason = "'" + folders[std::size_t(owner)] + "' does not use '" + folders[std::size_t(folder)] + "' (its README.md)";
            else if (targetPath.find("/tests/") != std::string::npos)
                reason = "a header of '" + folders[std::size_t(folder)] + "' tests";
            else if (const auto it = publicHeaders.find(folder); it != publicHeaders.end() && !it->second.contains(targetPath))
                reason = "not one of the public headers of '" + folders[std::size_t(folder)] + "' (its README.md)";
            if (!reason.empty())
                result.violations.push_back({ relative, number, *included, reason });
        }
    }
    // ok depends only on the violations; unreadable files and includes outside the listed folders
    // do not affect it.
    result.ok = result.violations.empty();
    return result;
}

// Formats "file:line: includes "name": reason", e.g. app/main.cpp:12: includes "gfx/x.h": followed
// by the reason.
std::string Describe(const Violation& violation)
{
    return violation.file + ":" + std::to_string(violation.line) + ": includes \"" + violation.included + "\": "
        + violation.reason;
}

} // namespace layers
