/*
 * Reads and writes the help knowledge base in a class-library archive. Load fills a separate
 * object block by block, checking before each block that the archive can still supply its least
 * size, and takes it over only if the archive has not failed. Store writes the five blocks back in
 * map order, each rule normalised. ReadHelpKnowledge wraps Load for a file path.
 */
#include "suite/help/HelpKnowledge.h"

#include "platform/core/CFile.h"

namespace suite {

namespace {

// The least a block's record can take: two integers, or an integer and a text's length byte.
constexpr ULONGLONG kHelpPairBytes = 8;
constexpr ULONGLONG kHelpTextRecordBytes = 5;

bool HelpBlockFits(CArchive& ar, LONG count, ULONGLONG recordBytes)
{
    // A count of 0 or less needs nothing. Otherwise, say for 3 texts, at least 3 × 5 = 15 bytes
    // must be available before any is read.
    return count <= 0 || ar.EnsureAvailable(static_cast<ULONGLONG>(count) * recordBytes);
}

void LoadHelpTexts(CArchive& ar, std::map<LONG, CString>& texts)
{
    LONG count = 0;
    ar >> count;
    if (!HelpBlockFits(ar, count, kHelpTextRecordBytes))
        return;
    for (LONG i = 0; i < count && !ar.Failed(); ++i) {
        LONG id = 0;
        CString text;
        ar >> id >> text;
        // A repeated id keeps the last text read.
        texts[id] = text;
    }
}

void StoreHelpTexts(CArchive& ar, const std::map<LONG, CString>& texts)
{
    ar << static_cast<LONG>(texts.size());
    for (const auto& [id, text] : texts)
        ar << id << text;
}

HelpRule NormalisedHelpRule(const HelpRule& rule)
{
    HelpRule out;
    // Copies slots up to the first end mark, and the rest keep the end marks HelpRule's
    // constructor put there. So phrases {4, 7, -1, 9, …} are written as {4, 7, -1, -1, …}.
    for (std::size_t i = 0; i < kHelpRulePhrases && rule.phrases[i] != kHelpRulePhraseEnd; ++i)
        out.phrases[i] = rule.phrases[i];
    for (std::size_t i = 0; i < kHelpRuleConditions && rule.conditions[i] != kHelpRuleConditionEnd; ++i)
        out.conditions[i] = rule.conditions[i];
    return out;
}

} // namespace

bool HelpKnowledge::Load(CArchive& ar)
{
    HelpKnowledge read;
    LONG count = 0;
    ar >> count;
    if (HelpBlockFits(ar, count, kHelpPairBytes))
        for (LONG i = 0; i < count && !ar.Failed(); ++i) {
            LONG control = 0;
            LONG topic = 0;
            ar >> control >> topic;
            read.controls[control] = topic;
        }
    LoadHelpTexts(ar, read.names);
    LoadHelpTexts(ar, read.texts);
    LoadHelpTexts(ar, read.phrases);
    ar >> count;
    if (HelpBlockFits(ar, count, kHelpPairBytes))
        for (LONG i = 0; i < count && !ar.Failed(); ++i) {
            LONG topic = 0;
            LONG rules = 0;
            ar >> topic >> rules;
            // A rule count its bytes cannot hold, at 56 bytes a rule, stops the whole rule block,
            // not only this topic.
            if (!HelpBlockFits(ar, rules, kHelpRuleBytes))
                break;
            // The list is made before its rules are read, so a topic with 0 rules is still
            // entered, and a repeated topic appends to the same list.
            auto& list = read.rules[topic];
            for (LONG r = 0; r < rules && !ar.Failed(); ++r) {
                HelpRule rule;
                for (LONG& phrase : rule.phrases)
                    ar >> phrase;
                for (BYTE& condition : rule.conditions)
                    ar >> condition;
                list.push_back(rule);
            }
        }
    if (ar.Failed())
        return false;
    *this = std::move(read);
    return true;
}

void HelpKnowledge::Store(CArchive& ar) const
{
    ar << static_cast<LONG>(controls.size());
    for (const auto& [control, topic] : controls)
        ar << control << topic;
    StoreHelpTexts(ar, names);
    StoreHelpTexts(ar, texts);
    StoreHelpTexts(ar, phrases);
    ar << static_cast<LONG>(rules.size());
    for (const auto& [topic, list] : rules) {
        ar << topic << static_cast<LONG>(list.size());
        for (const HelpRule& rule : list) {
            const HelpRule written = NormalisedHelpRule(rule);
            for (LONG phrase : written.phrases)
                ar << phrase;
            for (BYTE condition : written.conditions)
                ar << condition;
        }
    }
}

HelpKnowledge ReadHelpKnowledge(LPCSTR path)
{
    HelpKnowledge knowledge;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return knowledge;
    CArchive ar(&file, CArchive::load, 4096);
    // Load's result is not needed, since a failed load leaves knowledge as constructed, which is
    // empty.
    knowledge.Load(ar);
    ar.Abort();
    return knowledge;
}

} // namespace suite
