# Artwork store fetch-and-inflate against raw gdbm + zlib, and model file loading.
if(TARGET tarvik_rtzy)
  find_package(ZLIB REQUIRED)
  find_library(RTZY_BENCH_GDBM gdbm REQUIRED)
  tarvik_benchmark(rtzy_store SOURCES rtzy_store.cpp DEPS tarvik_rtzy ${RTZY_BENCH_GDBM} ZLIB::ZLIB)
endif()
