# How the suite's programs show their frames without a graphics card, each beside the way they did
# before and the software renderer asked for by name: the 3D browser at rest in the foyer (target:
# under 15 % of a core), beside a bare program presenting a picture of the same size, and the
# resident memory of the 2D programs after 10 s (target: under 40 MB).
if(TARGET zolt AND TARGET Korrel AND TARGET Pixmill AND TARGET Ostrel AND TARGET Feedback AND TARGET artwork)
  # The bare program: not a benchmark of its own (no bench_ name), started by the one below.
  add_executable(tarvik-present-anchor ${CMAKE_CURRENT_SOURCE_DIR}/present_anchor.cpp)
  target_include_directories(tarvik-present-anchor PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(tarvik-present-anchor PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(tarvik-present-anchor PRIVATE tarvik_display)

  tarvik_benchmark(programs_present
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/programs_present.cpp
    DEPS tarvik_bench_staged_suite tarvik_suite
  )
  add_dependencies(bench_programs_present zolt Korrel Pixmill Ostrel Feedback artwork tarvik-present-anchor)
  target_compile_definitions(bench_programs_present PRIVATE PRESENT_ANCHOR="$<TARGET_FILE:tarvik-present-anchor>")
endif()
