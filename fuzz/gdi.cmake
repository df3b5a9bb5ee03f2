# The picture readers of the drawing layer: bitmap files, packed DIBs and icon files.
if(TARGET tarvik_gdi)
  tarvik_fuzzer(gdi_images SOURCES ${PROJECT_SOURCE_DIR}/platform/gdi/fuzz/images.cpp DEPS tarvik_gdi tarvik_win32)
endif()
