# The explorer's readers: Omvar Help's topics file.
if(TARGET tarvik_korrel)
  tarvik_fuzzer(korrel_help_knowledge SOURCES ${PROJECT_SOURCE_DIR}/korrel/fuzz/help_knowledge.cpp DEPS tarvik_korrel)
endif()
