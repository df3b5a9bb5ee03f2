# The bitmap record and WAVE image readers of the 3D library.
if(TARGET tarvik_rtzy)
  tarvik_fuzzer(rtzy_dib SOURCES ${PROJECT_SOURCE_DIR}/rtzy/fuzz/rtzy_dib.cpp DEPS tarvik_rtzy)
  tarvik_fuzzer(rtzy_wave SOURCES ${PROJECT_SOURCE_DIR}/rtzy/fuzz/rtzy_wave.cpp DEPS tarvik_rtzy)
endif()
