# The 3D browser's later start and end over the database of a home of a million entries (about
# 1,050,000 elements): first frame (target: under 1.5 s), peak resident memory (under 300 MB), an
# end that writes nothing when nothing changed, a quit at moments of the first 20 s (under 0.5 s),
# the frames while it reads the home's folders again after its start against the same at rest, and a
# save after a change (under 1 s).
if(TARGET zolt AND TARGET artwork)
  tarvik_benchmark(zolt_database
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/zolt_database.cpp
    DEPS tarvik_fslib tarvik_suite tarvik_bench_staged_suite tarvik_bench_home tarvik_bench_folder_reads
  )
  add_dependencies(bench_zolt_database zolt artwork)
endif()
