# The file-system database reader (".zydb").
if(TARGET fslib)
  tarvik_fuzzer(fslib_database SOURCES ${PROJECT_SOURCE_DIR}/fslib/fuzz/database.cpp DEPS fslib)
endif()
