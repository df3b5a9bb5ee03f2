# The running 3D browser (its main object over the building's places, as `zolt` runs it) on a
# 640 x 480 16-bit headless screen: the user walking down the corridor of a folder of 500 files and
# walking in the foyer (target: at least 60 passes a second, the 99th percentile under 25 ms).
if(TARGET tarvik_zolt_app_testing AND TARGET artwork)
  tarvik_benchmark(zolt_walk
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_walk.cpp
    DEPS tarvik_zolt_app_testing
  )
endif()

# The same on the generated home of 200,000 files: into its folder of 10,000 files by a folder
# teleport and along the corridor while its batches are built (target: no pass over 50 ms, the
# 99th percentile under 25 ms on 2 cores).
if(TARGET tarvik_zolt_app_testing AND TARGET artwork)
  tarvik_benchmark(zolt_home_walk
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_home_walk.cpp
    DEPS tarvik_zolt_app_testing tarvik_bench_home
  )
endif()

# The program started as a user starts it, on a virtual X server, with the database of the generated
# home in place (about 100,000 elements): from the process's start to its first frame of the foyer
# (target: under 1.5 s).
if(TARGET zolt AND TARGET artwork)
  tarvik_benchmark(zolt_start
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_start.cpp
    DEPS tarvik_fslib tarvik_suite tarvik_bench_staged_suite tarvik_bench_home tarvik_bench_folder_reads
  )
  add_dependencies(bench_zolt_start zolt artwork)
endif()
