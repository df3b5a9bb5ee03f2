# The bitmap record and WAVE image readers of the 3D library.
if(TARGET rtzy)
  tarvik_fuzzer(rtzy_dib SOURCES ${PROJECT_SOURCE_DIR}/rtzy/fuzz/rtzy_dib.cpp DEPS rtzy)
  tarvik_fuzzer(rtzy_wave SOURCES ${PROJECT_SOURCE_DIR}/rtzy/fuzz/rtzy_wave.cpp DEPS rtzy)
endif()
