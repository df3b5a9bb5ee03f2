# The explorer's file pane: a folder of 10,000 files picked and painted in the list face against
# `ls -l` of the same folder in the same run (goal at most 3 times its time), and one page
# scrolled in the list and in the room (goal under 4 ms).
if(TARGET tarvik_korrel)
  tarvik_benchmark(korrel_files
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/korrel_files.cpp
    DEPS tarvik_korrel tarvik_win32_testing
  )
endif()
