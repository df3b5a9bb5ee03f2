# Helpers shared by every folder's CMakeLists.txt.

set(TARVIK_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# g++ 12 reports overlapping copies inside std::string at -O3 that cannot happen (a known false
# positive of its -Wrestrict), which would stop the optimised benchmark build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TARVIK_WARNINGS -Wno-restrict)
endif()
if(TARVIK_WERROR)
  list(APPEND TARVIK_WARNINGS -Werror)
endif()

if(TARVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# tarvik_library(<name> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# A static library whose public headers are found as "<folder>/<header>" from the repository root.
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# tarvik_program(<name> SOURCES ... [DEPS ...])
function(tarvik_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# tarvik_test(<name> SOURCES ... [DEPS ...])
# One GoogleTest binary per library, run by CTest with TZ=UTC, the C locale and one render thread
# (CTest runs the binaries side by side), from its own source folder so fixtures are found by
# relative path.
function(tarvik_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Test sources are compiled for speed of building, not of running; the libraries they test keep
  # the build's own optimisation.
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS} -O0 -g1)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TZ=UTC;LC_ALL=C;TARVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR};TARVIK_RENDER_THREADS=1"
    TIMEOUT 600)
endfunction()
