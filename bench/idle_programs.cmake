# Each 2D program of the suite started as a user starts it on a virtual X server and left waiting:
# the explorer, the preview generator's dialog, the watchdog watching it, the feedback program and
# the settings program, each one's processor time over 30 s beside a bare process waking as often
# (target: under 0.2 % of a core each, under 1 % with the pointer on the explorer's toolbar).
if(TARGET Korrel AND TARGET Pixmill AND TARGET Ostrel AND TARGET Feedback AND TARGET QuibSettings AND TARGET artwork)
  tarvik_benchmark(idle_programs
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/idle_programs.cpp
    DEPS tarvik_bench_staged_suite
  )
  add_dependencies(bench_idle_programs Korrel Pixmill Ostrel Feedback QuibSettings artwork)
endif()
