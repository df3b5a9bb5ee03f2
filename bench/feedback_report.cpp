// Builds and writes a feedback report of 200 runs (labels in bold, answers in plain text, a few
// non-ASCII characters and line breaks among them) holding 1 MB of text; the goal is under 50 ms.

#include "feedback/RtfDocument.h"

#include "platform/win32/testing/TempDrive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kReportRuns = 200;
constexpr std::size_t kReportTextBytes = 1024 * 1024;

CHARFORMAT ReportFormat(DWORD mask)
{
    CHARFORMAT format = CRtfDocument::EditorDefaultFormat();
    format.dwMask = mask;
    format.dwEffects = mask;
    return format;
}

void FillReport(CRtfDocument& document)
{
    const std::string sentence = "The corridor of C:\\Quib\\{Photos} took a while to build \xE2\x80\x94 caf\xC3\xA9.\n";
    std::string answer;
    while (answer.size() < kReportTextBytes / (kReportRuns / 2))
        answer += sentence;
    document.Clear();
    for (int run = 0; run < kReportRuns / 2; ++run) {
        document.Append("Question " + std::to_string(run) + ": ", ReportFormat(CFM_BOLD));
        document.Append(answer, ReportFormat(0));
    }
}

void BM_WriteReport(benchmark::State& state)
{
    win32::test::TempDrive drive;
    CRtfDocument document;
    FillReport(document);
    for (auto _ : state) {
        if (!document.Write("output.rtf"))
            std::abort();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kReportTextBytes);
}
BENCHMARK(BM_WriteReport)->Unit(benchmark::kMillisecond);

} // namespace
