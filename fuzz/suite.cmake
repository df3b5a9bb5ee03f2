# The suite library's readers: thumbnail records and the thumbnail index.
if(TARGET tarvik_suite)
  tarvik_fuzzer(suite_thumb_record SOURCES ${PROJECT_SOURCE_DIR}/suite/fuzz/thumb_record.cpp DEPS tarvik_suite)
  tarvik_fuzzer(suite_thumb_index SOURCES ${PROJECT_SOURCE_DIR}/suite/fuzz/thumb_index.cpp DEPS tarvik_suite)
  # The index's journal of single additions.
  tarvik_fuzzer(suite_thumb_journal SOURCES ${PROJECT_SOURCE_DIR}/suite/fuzz/thumb_journal.cpp DEPS tarvik_suite)
  # The explorer's score file, read by the explorer and the feedback program.
  tarvik_fuzzer(suite_help_score SOURCES ${PROJECT_SOURCE_DIR}/suite/fuzz/help_score.cpp DEPS tarvik_suite)
  # The programs' resource scripts.
  tarvik_fuzzer(suite_resource_script SOURCES ${PROJECT_SOURCE_DIR}/suite/fuzz/resource_script.cpp DEPS tarvik_suite)
endif()
