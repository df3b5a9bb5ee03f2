# The watchdog's reading of the shared watchdog block.
if(TARGET tarvik_ostrel)
  tarvik_fuzzer(ostrel_watchdog_block SOURCES ${PROJECT_SOURCE_DIR}/ostrel/fuzz/watchdog_block.cpp DEPS tarvik_ostrel)
endif()
