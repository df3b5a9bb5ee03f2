# The explorer's main window at 1024 x 768 with its toolbar, status bar, help window and five
# panes: laid out for a new size and painted again (target under 8 ms).
if(TARGET tarvik_korrel)
  tarvik_benchmark(korrel_frame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/korrel_frame.cpp
    DEPS tarvik_korrel tarvik_win32_testing
  )
  target_compile_definitions(bench_korrel_frame PRIVATE KORREL_BENCH_ART="${CMAKE_BINARY_DIR}/art/Korrel")
  if(TARGET artwork)
    add_dependencies(bench_korrel_frame artwork)
  endif()
endif()
