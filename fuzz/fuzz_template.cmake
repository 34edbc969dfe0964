vudi_add_fuzzer(fuzz_template SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_template.cpp LIBS vudi_report)
