#pragma once

// The dialogs' template texts: "%1" to "%9" stand for the texts given, in one pass, so a name
// that itself holds "%2" stays as it is.

#include "platform/core/CString.h"

#include <initializer_list>
#include <string_view>

namespace korrel {

// "%n" with n beyond the texts given, and any other '%', stay as written.
CString FillTemplate(std::string_view templateText, std::initializer_list<std::string_view> texts);

} // namespace korrel
