# The graphics substitute: colour-keyed blits against memcpy, and DrawText with a warm glyph cache.
if(TARGET tarvik_ddraw)
  tarvik_benchmark(gfx
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/gfx/BlitBench.cpp
      ${CMAKE_CURRENT_LIST_DIR}/gfx/TextBench.cpp
    DEPS tarvik_ddraw
  )
endif()
