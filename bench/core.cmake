# Archive throughput: 1,000,000 short texts and words each way, against memcpy of the same bytes.
tarvik_benchmark(archive
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive.cpp
  DEPS tarvik_core
)
