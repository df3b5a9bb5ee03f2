# The feedback program's report: 200 runs holding 1 MB of text, built as RTF and written to
# "output.rtf" (target: under 50 ms).
if(TARGET tarvik_feedback)
  tarvik_benchmark(feedback_report
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/feedback_report.cpp
    DEPS tarvik_feedback tarvik_win32_testing
  )
endif()
