# What the 3D browser's benchmarks stand on (bench/stage/): a temporary suite drive, the artwork as
# E:, the headless display, the artwork loaded and the database opened as the program does.
if(TARGET tarvik_zolt_world AND TARGET artwork)
  add_library(tarvik_bench_stage STATIC ${CMAKE_CURRENT_SOURCE_DIR}/stage/HeadlessStage.cpp)
  target_include_directories(tarvik_bench_stage PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(tarvik_bench_stage PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(tarvik_bench_stage PUBLIC tarvik_zolt_world)
  add_dependencies(tarvik_bench_stage artwork)
  target_compile_definitions(tarvik_bench_stage PRIVATE ZOLT_ARTWORK_DIR="${CMAKE_BINARY_DIR}/art/Zolt")
endif()

# A generated home folder of the size real homes have, for the benchmarks at scale.
add_library(tarvik_bench_home STATIC ${CMAKE_CURRENT_SOURCE_DIR}/stage/HomeTree.cpp)
target_include_directories(tarvik_bench_home PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(tarvik_bench_home PRIVATE ${TARVIK_WARNINGS})

# Reading a drive's folders as the program does, for the benchmarks that read a whole home.
if(TARGET tarvik_fslib)
  add_library(tarvik_bench_folder_reads STATIC ${CMAKE_CURRENT_SOURCE_DIR}/stage/FolderReads.cpp)
  target_include_directories(tarvik_bench_folder_reads PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(tarvik_bench_folder_reads PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(tarvik_bench_folder_reads PUBLIC tarvik_fslib)
endif()

# The suite staged as `make run` stages it and its programs started on a virtual X server, for the
# benchmarks that measure the programs themselves (the benchmarks' files read before this one name
# it only by name).
add_library(tarvik_bench_staged_suite STATIC ${CMAKE_CURRENT_SOURCE_DIR}/stage/StagedSuite.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/stage/ProcessUsage.cpp)
target_include_directories(tarvik_bench_staged_suite PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(tarvik_bench_staged_suite PRIVATE ${TARVIK_WARNINGS})
target_link_libraries(tarvik_bench_staged_suite PUBLIC tarvik_testkit benchmark::benchmark PRIVATE tarvik_suite)
target_compile_definitions(tarvik_bench_staged_suite PRIVATE TARVIK_BUILD_DIR="${CMAKE_BINARY_DIR}"
  TARVIK_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
