# The thumbnail store: 1,000 thumbnails of 256 x 256 at 16 bits stored and read back, against raw
# gdbm store/fetch plus deflate/inflate of the same bytes; and a path looked up in a name index of
# 100,000 entries.
if(TARGET tarvik_zolt_world)
  find_package(ZLIB REQUIRED)
  find_library(ZOLT_BENCH_GDBM gdbm REQUIRED)
  tarvik_benchmark(zolt_thumbs
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_thumbs.cpp
    DEPS tarvik_zolt_world ${ZOLT_BENCH_GDBM} ZLIB::ZLIB
  )
endif()

# One tick of the user's movement with collisions in a corridor of 2,000 props.
if(TARGET tarvik_zolt_world)
  tarvik_benchmark(zolt_user
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_user.cpp
    DEPS tarvik_zolt_world
  )
endif()

# The sound manager: 32 sounds playing with their stop notices on the null device.
if(TARGET tarvik_zolt_world)
  tarvik_benchmark(zolt_sound SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_sound.cpp DEPS tarvik_zolt_world)
endif()

# The start-up load of the generated artwork (target: under 1.5 s on one core) and a preview frame
# of a 12-megapixel JPEG, rendered and stored (target: under 60 ms) and served from the store.
if(TARGET tarvik_zolt_world AND TARGET artwork)
  find_package(JPEG REQUIRED)
  tarvik_benchmark(zolt_resources
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_resources.cpp
    DEPS tarvik_zolt_world tarvik_bench_stage JPEG::JPEG
  )
  add_dependencies(bench_zolt_resources artwork)
  target_compile_definitions(bench_zolt_resources PRIVATE ZOLT_ARTWORK_DIR="${CMAKE_BINARY_DIR}/art/Zolt")
endif()
