#pragma once

// The main of every benchmark program: the benchmarks the command line asks for, shown as
// --benchmark_format asks, with an exit status that says whether they all ran to their figures.

namespace bench {

// Runs the benchmarks the command line selects. 0 when each ran; 1 when one stopped with an error
// (SkipWithError, which the library's own main reports with status 0), when none matched the
// filter, or when an argument was not understood.
int RunBenchmarks(int argc, char** argv);

} // namespace bench
