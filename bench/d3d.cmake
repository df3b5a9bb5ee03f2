# Software renderer, picking and sound mixer of the DirectX substitutes.
if(TARGET tarvik_d3drm AND TARGET tarvik_dsound)
  tarvik_benchmark(d3d
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/d3d/RenderBench.cpp
      ${CMAKE_CURRENT_LIST_DIR}/d3d/MixBench.cpp
    DEPS tarvik_d3drm tarvik_dsound
  )
endif()
