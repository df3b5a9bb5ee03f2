/*
 * Checks a typed name against fixed rules and returns the message for the first rule it breaks, or
 * null.
 */
#include "korrel/dialogs/NameRules.h"

namespace korrel {

namespace {

// Characters no plain name may hold.
constexpr std::string_view kNotInNames = "\\/:*?\"<>|";
// The callers' set adds ';' to some of the characters above.
constexpr std::string_view kRefusedByCallers = ":\\/*?;";

} // namespace

const char* PlainNameProblem(std::string_view name)
{
    // Blanks alone make no name (the system drops a name's trailing blanks).
    if (name.find_first_not_of(' ') == std::string_view::npos)
        return "Please type a name.";
    if (name == "." || name == "..")
        return "A name cannot be \".\" or \"..\".";
    // Example: "a/b" fails here.
    if (name.find_first_of(kNotInNames) != std::string_view::npos)
        return "A name cannot contain any of the following characters:\n\\ / : * ? \" < > |";
    return nullptr;
}

bool HasCallerRefusedCharacter(std::string_view name)
{
    return name.find_first_of(kRefusedByCallers) != std::string_view::npos;
}

} // namespace korrel
