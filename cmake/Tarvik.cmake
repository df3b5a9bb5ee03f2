# Helpers shared by every folder's CMakeLists.txt.

set(TARVIK_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# g++ 12 reports overlapping copies inside std::string at -O3 that cannot happen (a known false
# positive of its -Wrestrict), which would stop the optimised benchmark build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TARVIK_WARNINGS -Wno-restrict)
endif()
# The class library's windows declare Create overloads of their own that hide the base class's, as
# the interface they stand for does; clang (make check's compiler) would report each.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND TARVIK_WARNINGS -Wno-overloaded-virtual)
endif()
if(TARVIK_WERROR)
  list(APPEND TARVIK_WARNINGS -Werror)
endif()

# Unity builds: each target's sources are compiled a batch at a time, so the standard library,
# GoogleTest and the platform headers are parsed once per batch instead of once per file. Files of
# one target must therefore not define the same internal names (file-local helpers get names of
# their own, or sit in a namespace named after the file). A file that cannot share a batch is
# listed after NO_UNITY in its folder's tarvik_* call.
option(TARVIK_UNITY "Compile each target's sources in batches (unity build)" ON)
set(TARVIK_UNITY_BATCH 8 CACHE STRING "Source files per unity batch")

# The fastest linker Debian has: mold, else lld, else the default.
if(NOT DEFINED TARVIK_LINKER)
  find_program(TARVIK_MOLD mold)
  find_program(TARVIK_LLD ld.lld)
  if(TARVIK_MOLD)
    set(TARVIK_LINKER mold)
  elseif(TARVIK_LLD)
    set(TARVIK_LINKER lld)
  else()
    set(TARVIK_LINKER "")
  endif()
  set(TARVIK_LINKER "${TARVIK_LINKER}" CACHE STRING "Linker passed to -fuse-ld (empty: the default)")
endif()
if(TARVIK_LINKER)
  add_link_options(-fuse-ld=${TARVIK_LINKER})
endif()
# mold 1.10 can start the read-only-after-relocation range at file offset 0 when it begins with
# thread-local zero data; the loader then refuses the program. Page-aligned segments avoid that.
if(TARVIK_LINKER STREQUAL "mold")
  add_link_options(-Wl,-z,separate-loadable-segments)
endif()

# How long one test binary may run before CTest ends it. The sanitizers' build runs the programs
# under test several times slower, so it gets six times as long: the pointer tests walk the staged
# browser's first start once per screen layout, about 500 s each there on a busy two-core machine.
set(TARVIK_TEST_TIMEOUT 600)
if(TARVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  set(TARVIK_TEST_TIMEOUT 3600)
endif()

# The unity-build settings of one target; NO_UNITY files are compiled on their own.
function(tarvik_unity target)
  if(NOT TARVIK_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARVIK_UNITY_BATCH})
  if(ARGN)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# tarvik_library(<name> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...] [NO_UNITY ...])
# A static library whose public headers are found as "<folder>/<header>" from the repository root.
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS;NO_UNITY" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tarvik_unity(${name} ${ARG_NO_UNITY})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# tarvik_program(<name> [SUITE] SOURCES ... [DEPS ...] [NO_UNITY ...])
function(tarvik_program name)
  cmake_parse_arguments(ARG "SUITE" "" "SOURCES;DEPS;NO_UNITY" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # A program of the suite: `make run` builds it (the target `suite`) and stages it.
  if(ARG_SUITE)
    set_property(GLOBAL APPEND PROPERTY TARVIK_SUITE_PROGRAMS ${name})
  endif()
  tarvik_unity(${name} ${ARG_NO_UNITY})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# The test binaries that run longest (seconds, on a busy machine), most of it waiting on programs
# and virtual X servers they start. CTest starts them first in a build that has no timings of its
# own yet (CI's new clone), so none is left running alone at the end while the cores sit idle;
# once a build has run its tests, CTest goes by what it measured.
set(TARVIK_LONG_TESTS
  tarvik_zolt_app_pointer_tests 210
  tarvik_zolt_app_desktop_tests 300
  tarvik_zolt_app_tests 135
  tarvik_ostrel_hang_tests 280
  tarvik_ui_tests 200
  tarvik_ui_window_manager_tests 130
  tarvik_korrel_screen_tests 100
  tarvik_korrel_tests 30
  tarvik_fslib_tests 40
  tarvik_pixmill_tests 40
  tarvik_pivmark_tests 17
  tarvik_zolt_building_tests 16
  tarvik_feedback_x_tests 15)

# tarvik_test(<name> SOURCES ... [DEPS ...] [NO_UNITY ...])
# One GoogleTest binary per library, run by CTest with TZ=UTC, the C locale and one render thread
# (CTest runs the binaries side by side), from its own source folder so fixtures are found by
# relative path. Its main (testkit/TestMain.cpp) gives the process a home and temporary folder of
# its own, removed at its end.
function(tarvik_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;NO_UNITY" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tarvik_unity(${name} ${ARG_NO_UNITY})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Test sources are compiled for speed of building, not of running; the libraries they test keep
  # the build's own optimisation.
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS} -O0 -g1)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock tarvik_testkit_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TZ=UTC;LC_ALL=C;TARVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR};TARVIK_RENDER_THREADS=1"
    TIMEOUT ${TARVIK_TEST_TIMEOUT})
  list(FIND TARVIK_LONG_TESTS ${name} long)
  if(long GREATER -1)
    math(EXPR long "${long} + 1")
    list(GET TARVIK_LONG_TESTS ${long} seconds)
    set_tests_properties(${name} PROPERTIES COST ${seconds})
  endif()
endfunction()
