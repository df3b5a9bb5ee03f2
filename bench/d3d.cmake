# Software renderer, picking and sound mixer of the DirectX substitutes. The renderer is compared
# with Mesa's llvmpipe (OSMesa) when it is installed; `make bench` installs it.
if(TARGET tarvik_d3drm AND TARGET tarvik_dsound)
  tarvik_benchmark(d3d
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/d3d/RenderBench.cpp
      ${CMAKE_CURRENT_LIST_DIR}/d3d/MixBench.cpp
    DEPS tarvik_d3drm tarvik_dsound
  )
  find_package(PkgConfig)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(OSMESA IMPORTED_TARGET osmesa)
  endif()
  if(OSMESA_FOUND)
    target_sources(bench_d3d PRIVATE ${CMAKE_CURRENT_LIST_DIR}/d3d/LlvmpipeCorridor.cpp)
    target_compile_definitions(bench_d3d PRIVATE TARVIK_BENCH_LLVMPIPE)
    target_link_libraries(bench_d3d PRIVATE PkgConfig::OSMESA)
  else()
    message(STATUS "OSMesa not found: the renderer benchmark runs without its llvmpipe comparison")
  endif()
endif()
