# The wave reader behind PlaySound (resources and files).
if(TARGET tarvik_ui)
  tarvik_fuzzer(ui_wave
    SOURCES ${PROJECT_SOURCE_DIR}/platform/ui/fuzz/wave.cpp
    DEPS tarvik_ui
  )
endif()
