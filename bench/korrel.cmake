# The explorer: the folder pane opening a level of 1,000 sub-folders (target under 20 ms), through
# its list box on the headless screen and through the outline alone.
if(TARGET tarvik_korrel)
  tarvik_benchmark(korrel
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/korrel_folders.cpp
    DEPS tarvik_korrel
  )
endif()
