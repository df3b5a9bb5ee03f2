# The profile (INI) parser behind settings files, drives.ini and programs.ini.
if(TARGET tarvik_win32)
  tarvik_fuzzer(win32_profile
    SOURCES ${PROJECT_SOURCE_DIR}/platform/win32/fuzz/profile.cpp
    DEPS tarvik_win32
  )
endif()
