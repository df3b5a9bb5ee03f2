# The two commands a person needs: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
# Tests spend much of their time waiting (on the programs and virtual X servers they start, on
# timeouts they wait out), so twice as many run side by side as there are build jobs.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
CMAKE_FLAGS ?=
# Line tables only: enough for backtraces and sanitizer reports, and far cheaper to compile and link
# than full debug information. A hand-configured build keeps CMake's full -g.
LINES_ONLY := -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

.PHONY: all setup configure build test check bench bench-build bench-smoke fuzz run clean format

all: build

setup:
	@./tools/setup-deps.sh

configure: setup
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LINES_ONLY) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build build -j $(JOBS)

test: build
	@cd build && ctest --output-on-failure -j $(TEST_JOBS)

# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer. Built by
# clang, which compiles the instrumented code in about half the time g++ takes (and checks the code
# with a second compiler's warnings).
check: setup
	@cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-check -j $(JOBS)
	@cd build-check && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(TEST_JOBS)

bench:
	@./tools/setup-deps.sh bench
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@./tools/run-benchmarks.sh build-bench

# Compiles and links every benchmark in the test build (without running them), so a benchmark that no
# longer builds fails CI; the build goes back to its tests-only targets afterwards.
bench-build: configure
	@./tools/setup-deps.sh bench
	@cmake -S . -B build -DTARVIK_BENCH=ON >/dev/null
	@cmake --build build -j $(JOBS)
	@cmake -S . -B build -DTARVIK_BENCH=OFF >/dev/null

# One short run of each benchmark that starts the suite's programs on a virtual X server (on a small
# home, about a minute in all), from the build bench-build makes: fails when one of them no longer
# reaches its figures, as CI does. The full runs with their figures are `make bench`.
bench-smoke: bench-build
	@./tools/run-benchmarks.sh --smoke build

# libFuzzer targets; the tests replay their corpora without this. The sanitizers are those of
# `make check` (TARVIK_SANITIZE), so undefined behaviour stops a run instead of being reported.
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARVIK_FUZZ=ON -DTARVIK_WERROR=OFF -DTARVIK_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@./tools/run-fuzzers.sh build-fuzz

# make run ZOLT_ARGS=--windowed keeps the 3D browser in a window; make run PROGRAM=Korrel starts
# the explorer instead. It builds only what it stages: the suite's programs and their artwork (the
# target `suite`), not the tests.
# A name that is no program of the suite is refused before anything is set up or built.
# The name reaches the script through the environment as it was typed, never expanded by make (a
# simple variable is not expanded again when exported) nor read by a shell: quotes, semicolons,
# blanks and dollars are only letters of a name to refuse.
ZOLT_ARGS ?=
PROGRAM ?= zolt
override PROGRAM := $(value PROGRAM)
run: export TARVIK_PROGRAM := $(PROGRAM)
run:
	@TARVIK_CHECK_ONLY=1 ./tools/run-suite.sh
	@$(MAKE) --no-print-directory configure
	@cmake --build build -j $(JOBS) --target suite
	@./tools/run-suite.sh build $(ZOLT_ARGS)

# The house style (.clang-format) applied to every C++ file of the project.
format: setup
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-check build-bench build-fuzz
