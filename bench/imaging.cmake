# The imaging kit: thumbnails (256 x 256) of 12-megapixel JPEG photos, against vipsthumbnail on
# the same files in the same run when it is installed; previews of an 8192 x 8192 PNG and a
# 6000 x 4000 JPEG, with the memory each load adds at its peak.
if(TARGET tarvik_imaging)
  find_package(JPEG REQUIRED)
  tarvik_benchmark(imaging
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/imaging/ThumbnailBench.cpp
    DEPS tarvik_imaging JPEG::JPEG
  )
  find_package(PNG REQUIRED)
  tarvik_benchmark(imaging_fit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/imaging/FitBench.cpp
    DEPS tarvik_imaging JPEG::JPEG PNG::PNG
  )
endif()
