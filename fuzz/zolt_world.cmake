# The world kit's readers: the configuration record, packed DIBs from store records, thumbnail
# records and the thumbnail index.
if(TARGET tarvik_zolt_world)
  tarvik_fuzzer(zolt_config SOURCES ${PROJECT_SOURCE_DIR}/zolt/world/fuzz/config.cpp DEPS tarvik_zolt_world)
  tarvik_fuzzer(zolt_dib SOURCES ${PROJECT_SOURCE_DIR}/zolt/world/fuzz/dib.cpp DEPS tarvik_zolt_world)
  tarvik_fuzzer(zolt_thumb_record SOURCES ${PROJECT_SOURCE_DIR}/zolt/world/fuzz/thumb_record.cpp DEPS tarvik_zolt_world)
  tarvik_fuzzer(zolt_thumb_index SOURCES ${PROJECT_SOURCE_DIR}/zolt/world/fuzz/thumb_index.cpp DEPS tarvik_zolt_world)
endif()
