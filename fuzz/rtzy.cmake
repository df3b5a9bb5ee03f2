# The artwork store's record and index readers and the model file reader.
if(TARGET tarvik_rtzy)
  find_package(ZLIB REQUIRED)
  tarvik_fuzzer(rtzy_model SOURCES ${PROJECT_SOURCE_DIR}/rtzy/fuzz/rtzy_model.cpp DEPS tarvik_rtzy)
  tarvik_fuzzer(rtzy_record SOURCES ${PROJECT_SOURCE_DIR}/rtzy/fuzz/rtzy_record.cpp DEPS tarvik_rtzy)
  tarvik_fuzzer(rtzy_index SOURCES ${PROJECT_SOURCE_DIR}/rtzy/fuzz/rtzy_index.cpp DEPS tarvik_rtzy)
endif()
