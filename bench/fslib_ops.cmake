# File-system library operations against the host's own tools on the same data in the same run:
# scanning a tree of 100,000 files into the element tree against `find`, and copying a large
# file through the file-operation engine against `cp`.
if(TARGET tarvik_fslib)
  tarvik_benchmark(fslib_ops
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fslib_ops.cpp
    DEPS tarvik_fslib
  )
endif()
