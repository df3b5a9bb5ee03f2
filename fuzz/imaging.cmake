# The imaging kit's own readers (PCX, TGA, PPM) and the whole loading path with the libraries' readers.
if(TARGET tarvik_imaging)
  foreach(entry pcx tga ppm load)
    tarvik_fuzzer(imaging_${entry} SOURCES ${PROJECT_SOURCE_DIR}/platform/imaging/fuzz/imaging_${entry}.cpp
      DEPS tarvik_imaging)
  endforeach()
endif()
