# The open control panel (picker out, LCD text shown) drawn over a 640 x 480 16-bit frame
# (target: under 1 ms a frame).
if(TARGET tarvik_zolt_shell)
  tarvik_benchmark(zolt_panel
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_panel.cpp
    DEPS tarvik_zolt_shell
  )
endif()
