# The file-system database: building, saving (after a change, and unchanged: compared, not
# written) and loading a tree of 1,000,000 elements in folders of 100 to 100,000 children,
# inserting 100,000 children into one folder, and the heap each element takes.
if(TARGET tarvik_fslib)
  tarvik_benchmark(fslib_database
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fslib_database.cpp
    DEPS tarvik_fslib
  )
endif()
