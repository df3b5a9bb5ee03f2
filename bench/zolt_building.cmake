# A corridor of 5,000 files: its description, and the walk down its length through every batch
# door (target: no step over 25 ms).
if(TARGET tarvik_zolt_building AND TARGET artwork)
  tarvik_benchmark(zolt_corridor
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_corridor.cpp
    DEPS tarvik_zolt_building tarvik_bench_stage
  )
  add_dependencies(bench_zolt_corridor artwork)
  target_compile_definitions(bench_zolt_corridor PRIVATE ZOLT_ARTWORK_DIR="${CMAKE_BINARY_DIR}/art/Zolt")
endif()

# The map panel: a frame at rest, a frame redrawing a map, and a drive of 1,000 folders followed.
if(TARGET tarvik_zolt_building AND TARGET artwork)
  tarvik_benchmark(zolt_maps
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_maps.cpp
    DEPS tarvik_zolt_building tarvik_bench_stage
  )
  add_dependencies(bench_zolt_maps artwork)
  target_compile_definitions(bench_zolt_maps PRIVATE ZOLT_ARTWORK_DIR="${CMAKE_BINARY_DIR}/art/Zolt")
endif()

# The film strip open with ten clips: a frame at rest and a frame that paints the strip again.
if(TARGET tarvik_zolt_building AND TARGET artwork)
  tarvik_benchmark(zolt_film
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_film.cpp
    DEPS tarvik_zolt_building tarvik_bench_stage
  )
  add_dependencies(bench_zolt_film artwork)
  target_compile_definitions(bench_zolt_film PRIVATE ZOLT_ARTWORK_DIR="${CMAKE_BINARY_DIR}/art/Zolt")
endif()

# The database and the map panel on a generated home of 200,000 files in 20,000 folders, beside
# `find` over the same tree: reading it all, checking it for changes, saving and loading the
# database, opening the map panel and redrawing the folder map.
if(TARGET tarvik_zolt_building AND TARGET artwork)
  tarvik_benchmark(zolt_home
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_home.cpp
    DEPS tarvik_zolt_building tarvik_bench_stage tarvik_bench_home tarvik_bench_folder_reads
  )
  add_dependencies(bench_zolt_home artwork)
  target_compile_definitions(bench_zolt_home PRIVATE ZOLT_ARTWORK_DIR="${CMAKE_BINARY_DIR}/art/Zolt")
endif()
