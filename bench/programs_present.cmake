# How the suite's programs show their frames without a graphics card, each beside the way they did
# before and the software renderer asked for by name: the 3D browser at rest in the foyer (target:
# under 15 % of a core) and the resident memory of the 2D programs after 10 s (target: under 40 MB).
if(TARGET zolt AND TARGET Korrel AND TARGET Pixmill AND TARGET Ostrel AND TARGET Feedback AND TARGET artwork)
  tarvik_benchmark(programs_present
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/programs_present.cpp
    DEPS tarvik_bench_staged_suite
  )
  add_dependencies(bench_programs_present zolt Korrel Pixmill Ostrel Feedback artwork)
endif()
