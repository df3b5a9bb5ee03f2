# The window system: a report list view of 100,000 rows (auto-sorted inserts, a sort callback,
# a page repainted, bytes per row), messages posted and dispatched per second (target at least 1,000,000), and a
# 640 x 480 16-bit picture presented to a real window (target at least 300 a second; needs an X
# display, e.g. `xvfb-run`, and is skipped without one).
if(TARGET tarvik_ui)
  tarvik_benchmark(ui
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/ui/FrameBench.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ui/ListViewBench.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ui/MessageBench.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ui/PresentBench.cpp
    DEPS tarvik_ui
  )
endif()
