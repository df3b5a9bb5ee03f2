# Folder listing: FindFirstFile/FindNextFile over a generated tree of 100,000 files in 5,000
# folders, against `find -printf` of the same fields on the same tree (target ratio: at most 1.3).
if(TARGET tarvik_win32)
  tarvik_benchmark(win32_listing
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/listing.cpp
    DEPS tarvik_win32
  )
endif()
