#pragma once
// Replaying a fuzz target's corpus in the tests: every input that once mattered must still run
// through the target's entry point without harm (and answer 0, as libFuzzer expects).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace testkit {

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// fuzz/corpus/<name>/ in the source tree, by absolute path: tests find it from any working folder.
std::filesystem::path FuzzCorpusFolder(std::string_view name);

// The files of fuzz/corpus/<name>/ in the source tree, in name order.
std::vector<std::filesystem::path> FuzzCorpusFiles(std::string_view name);

// Runs every file of the corpus through the entry point; a test failure names each input that
// did not answer 0, and an empty or missing corpus fails too.
void ExpectCorpusReplays(std::string_view name, FuzzEntry entry);

} // namespace testkit
