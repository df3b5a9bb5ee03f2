# The preview generator's store writer: 10,000 previews of 64 x 64 at 16 bits, against raw gdbm
# stores of the same records; and the watchdog's cost while it watches a beating program.
if(TARGET tarvik_pixmill AND TARGET tarvik_ostrel)
  find_library(PIXMILL_BENCH_GDBM gdbm REQUIRED)
  tarvik_benchmark(pixmill_store
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pixmill_store.cpp
    DEPS tarvik_pixmill tarvik_ostrel ${PIXMILL_BENCH_GDBM}
  )
endif()
