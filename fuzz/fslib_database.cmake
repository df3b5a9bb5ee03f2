# The file-system database reader (".zydb").
if(TARGET tarvik_fslib)
  tarvik_fuzzer(fslib_database SOURCES ${PROJECT_SOURCE_DIR}/fslib/fuzz/database.cpp DEPS tarvik_fslib)
endif()
