# The shortcut readers: ".lnk" binary links and ".url" Internet shortcuts. The reader's source is
# built into the target itself so that libFuzzer sees its coverage.
if(TARGET tarvik_shell)
  tarvik_fuzzer(shell_lnk
    SOURCES
      ${PROJECT_SOURCE_DIR}/platform/shell/fuzz/shell_lnk.cpp
      ${PROJECT_SOURCE_DIR}/platform/shell/LinkFile.cpp
  )
endif()
