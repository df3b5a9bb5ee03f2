# The preview generator's store writer: 10,000 previews of 64 x 64 at 16 bits, against raw gdbm
# stores of the same records; and the watchdog's cost while it watches a beating program.
if(TARGET tarvik_pixmill AND TARGET tarvik_ostrel)
  find_library(PIXMILL_BENCH_GDBM gdbm REQUIRED)
  tarvik_benchmark(pixmill_store
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pixmill_store.cpp
    DEPS tarvik_pixmill tarvik_ostrel ${PIXMILL_BENCH_GDBM}
  )
endif()

# A scan of a generated home of 100,000 files, 2,000 of them text documents: the walk against
# `find` over the same tree, and the previews made a second on one core.
if(TARGET tarvik_pixmill AND TARGET artwork)
  tarvik_benchmark(pixmill_scan
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pixmill_scan.cpp
    DEPS tarvik_pixmill tarvik_bench_home
  )
  target_compile_definitions(bench_pixmill_scan PRIVATE PIXMILL_ART="${CMAKE_BINARY_DIR}/art/Pixmill")
  add_dependencies(bench_pixmill_scan artwork)
endif()
