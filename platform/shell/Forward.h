#pragma once

// The shell substitute's types by name, for headers that only pass them around.

struct SHELLEXECUTEINFOA;
struct SHFILEINFOA;

namespace shell {
class ShellLink;
struct LinkData;
}
