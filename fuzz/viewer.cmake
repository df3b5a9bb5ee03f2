# The viewer's own document converters (RTF and HTML to text, plain text with its encodings).
if(TARGET tarvik_viewer)
  tarvik_fuzzer(viewer_documents
    SOURCES
      ${PROJECT_SOURCE_DIR}/platform/viewer/fuzz/viewer_documents.cpp
      ${PROJECT_SOURCE_DIR}/platform/viewer/DocumentText.cpp
  )
endif()
