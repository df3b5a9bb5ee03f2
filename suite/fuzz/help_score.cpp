// Fuzz entry for the explorer's score file: any bytes either give a score whose entries fit the
// bytes, with a percentage from 0 to 100 and a rank text, or nothing.
#include "suite/score/HelpScore.h"

#include <cstdint>
#include <cstdlib>

int SuiteFuzzHelpScore(std::uint8_t const* data, std::size_t size)
{
    const auto score = suite::ParseHelpScore({ data, size });
    if (!score)
        return 0;
    if (8 + score->entries.size() * 8 > size || score->Known() > score->Total() || score->usageSeconds < 0)
        std::abort();
    const double percentage = score->Percentage();
    if (percentage < 0 || percentage > 100)
        std::abort();
    if (suite::SkillRankText(score->Known(), score->Total(), percentage).IsEmpty())
        std::abort();
    return 0;
}

#ifndef SUITE_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return SuiteFuzzHelpScore(data, size);
}
#endif
