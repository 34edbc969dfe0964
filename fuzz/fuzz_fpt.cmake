vudi_add_fuzzer(fuzz_fpt SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_fpt.cpp LIBS vudi_table)
