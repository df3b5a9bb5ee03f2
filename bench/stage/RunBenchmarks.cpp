/*
 * Runs the benchmarks through a reporter that forwards everything to the library's default
 * display, so the output looks as usual, while it collects each run that stopped with an error.
 * After the runs, RunBenchmarks prints the collected failures, and a filter that matched nothing,
 * to stderr. Either case makes the exit status 1.
 */
#include "bench/stage/RunBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

namespace {

// The display the library would choose, noting every benchmark that stopped with an error.
class FailureNotingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override { return m_shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Failures are noted before the runs are forwarded, so they are kept whatever the
            // display does with them.
            if (run.error_occurred)
                m_failed.push_back(run.benchmark_name() + ": " + run.error_message);
        }
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }
    const std::vector<std::string>& Failed() const { return m_failed; }

private:
    // The display is chosen from the parsed --benchmark_format when the reporter is constructed.
    std::unique_ptr<benchmark::BenchmarkReporter> m_shown { benchmark::CreateDefaultDisplayReporter() };
    std::vector<std::string> m_failed;
};

} // namespace

int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Made only after Initialize has parsed the flags, since its member display is created from
    // them.
    FailureNotingReporter reporter;
    // The count of benchmarks run; 0 means the filter matched none.
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& failed : reporter.Failed())
        std::fprintf(stderr, "failed: %s\n", failed.c_str());
    if (ran == 0)
        std::fprintf(stderr, "no benchmark matched '%s'\n", benchmark::GetBenchmarkFilter().c_str());
    return ran == 0 || !reporter.Failed().empty() ? 1 : 0;
}

} // namespace bench
