# The imaging kit: thumbnails (256 x 256) of 12-megapixel JPEG photos, against vipsthumbnail on
# the same files in the same run when it is installed.
if(TARGET tarvik_imaging)
  find_package(JPEG REQUIRED)
  tarvik_benchmark(imaging
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/imaging/ThumbnailBench.cpp
    DEPS tarvik_imaging JPEG::JPEG benchmark::benchmark_main
  )
endif()
