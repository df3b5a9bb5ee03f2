#pragma once

// Where a store's files live on the host. Store names are relative to the current folder and use
// "\" as the separator the way the programs write them.

#include <string>
#include <string_view>

std::string ZyHostPath(std::string_view name, std::string_view extension);
