// The main of the benchmark programs that need nothing of their own before or after their runs.
#include "bench/stage/RunBenchmarks.h"

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
