# The feedback program's report: 200 runs holding 1 MB of text, built as RTF and written to
# "output.rtf" (target: under 50 ms).
if(TARGET tarvik_feedback)
  tarvik_benchmark(feedback_report
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/feedback_report.cpp
    DEPS tarvik_feedback tarvik_win32_testing
  )
endif()

# The program started as a user starts it, staged as `make run` stages it, on a virtual X server of
# 1024 x 768: from the process's start to its dialog painted on the screen (target: under 1 s).
if(TARGET Feedback AND TARGET artwork)
  tarvik_benchmark(feedback_start
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/feedback_start.cpp
    DEPS tarvik_bench_staged_suite
  )
  add_dependencies(bench_feedback_start Feedback artwork)
endif()
