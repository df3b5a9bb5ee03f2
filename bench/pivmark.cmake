# The display benchmark over the headless display's devices: the rate it measures against the frames
# counted on the display over the same time (to agree within 3%), and the length of an automatic
# run against its warm-ups and turns (within 10% over).
if(TARGET tarvik_pivmark)
  tarvik_benchmark(pivmark_run
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pivmark_run.cpp
    DEPS tarvik_pivmark tarvik_testkit
  )
  target_compile_definitions(bench_pivmark_run PRIVATE PIVMARK_ART_DIR="${CMAKE_BINARY_DIR}/art/Pivmark")
  if(TARGET artwork)
    add_dependencies(bench_pivmark_run artwork)
  endif()
endif()
