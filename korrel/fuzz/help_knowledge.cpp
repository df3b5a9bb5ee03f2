// Fuzz entry for Omvar Help's topics file: any bytes either load into a knowledge base that
// writes back into bytes reading as the same knowledge, or fail and leave the knowledge empty.
#include "korrel/help/HelpKnowledge.h"

#include "platform/core/CFile.h"

#include <cstdint>
#include <cstdlib>

int KorrelFuzzHelpKnowledge(std::uint8_t const* data, std::size_t size)
{
    CMemFile input(std::span<const BYTE>(data, size));
    korrel::HelpKnowledge knowledge;
    bool loaded = false;
    {
        CArchive ar(&input, CArchive::load);
        loaded = knowledge.Load(ar);
        ar.Abort();
    }
    if (!loaded) {
        if (!(knowledge == korrel::HelpKnowledge {}))
            std::abort();
        return 0;
    }
    CMemFile output;
    {
        CArchive ar(&output, CArchive::store);
        knowledge.Store(ar);
        ar.Close();
    }
    output.SeekToBegin();
    korrel::HelpKnowledge again;
    CArchive ar(&output, CArchive::load);
    if (!again.Load(ar) || !(again == knowledge))
        std::abort();
    ar.Abort();
    return 0;
}

#ifndef KORREL_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return KorrelFuzzHelpKnowledge(data, size);
}
#endif
