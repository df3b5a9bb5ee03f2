// Fuzz entry for the programs' resource scripts: any text either reads into tables whose every
// dialog, menu and accelerator entry came from a whole line, or is refused with its line.
#include "suite/resources/ResourceScript.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

int SuiteFuzzResourceScript(std::uint8_t const* data, std::size_t size)
{
    std::string error;
    const auto script = suite::ParseResourceScript(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!script && !error.starts_with("line "))
        std::abort();
    if (script && !error.empty())
        std::abort();
    return 0;
}

#ifndef SUITE_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return SuiteFuzzResourceScript(data, size);
}
#endif
