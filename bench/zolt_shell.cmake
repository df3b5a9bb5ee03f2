# The open control panel (picker out, LCD text shown) drawn over a 640 x 480 16-bit frame
# (target: under 1 ms a frame).
if(TARGET tarvik_zolt_shell)
  tarvik_benchmark(zolt_panel
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_panel.cpp
    DEPS tarvik_zolt_shell
  )
endif()

# The main loop rendering the foyer on a 640 x 480 16-bit headless screen with the software device,
# the user walking (target: at least 60 passes a second, the 99th percentile under 25 ms).
if(TARGET tarvik_zolt_building AND TARGET tarvik_zolt_shell_testing AND TARGET artwork)
  tarvik_benchmark(zolt_main
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_main.cpp
    DEPS tarvik_zolt_building tarvik_zolt_shell_testing
  )
  add_dependencies(bench_zolt_main artwork)
  target_compile_definitions(bench_zolt_main PRIVATE ZOLT_ARTWORK_DIR="${CMAKE_BINARY_DIR}/art/Zolt")
endif()
