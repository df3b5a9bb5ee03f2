# The world kit's readers: the configuration record and packed DIBs from store records.
if(TARGET tarvik_zolt_world)
  tarvik_fuzzer(zolt_config SOURCES ${PROJECT_SOURCE_DIR}/zolt/world/fuzz/config.cpp DEPS tarvik_zolt_world)
  tarvik_fuzzer(zolt_dib SOURCES ${PROJECT_SOURCE_DIR}/zolt/world/fuzz/dib.cpp DEPS tarvik_zolt_world)
endif()
