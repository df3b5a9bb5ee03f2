# The shortcut readers: ".lnk" binary links and ".url" Internet shortcuts.
if(TARGET tarvik_shell)
  tarvik_fuzzer(shell_lnk SOURCES ${PROJECT_SOURCE_DIR}/platform/shell/fuzz/shell_lnk.cpp DEPS tarvik_shell tarvik_win32)
endif()
