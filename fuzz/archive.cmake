# The archive reader: texts, counts, object and class tags, storable collections.
tarvik_fuzzer(archive
  SOURCES ${PROJECT_SOURCE_DIR}/platform/core/fuzz/archive.cpp
  DEPS tarvik_core
)
