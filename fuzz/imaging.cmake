# The imaging kit's own readers (PCX, TGA, PPM), its inflater against zlib, and the whole loading path with the libraries' readers.
# The kit's sources are compiled into each fuzzer, so libFuzzer sees coverage inside the readers
# and not only in the entry file.
if(TARGET tarvik_imaging)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(GIF REQUIRED)
  find_package(TIFF REQUIRED)
  get_target_property(imaging_sources tarvik_imaging SOURCES)
  list(TRANSFORM imaging_sources PREPEND ${PROJECT_SOURCE_DIR}/platform/imaging/)
  foreach(entry pcx tga ppm load inflate)
    tarvik_fuzzer(imaging_${entry}
      SOURCES ${PROJECT_SOURCE_DIR}/platform/imaging/fuzz/imaging_${entry}.cpp ${imaging_sources}
      DEPS tarvik_gdi tarvik_win32 PNG::PNG JPEG::JPEG GIF::GIF TIFF::TIFF ZLIB::ZLIB)
  endforeach()
endif()
