vudi_add_fuzzer(fuzz_cdx SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_cdx.cpp LIBS vudi_table)
