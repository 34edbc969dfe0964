vudi_add_fuzzer(fuzz_dbf SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_dbf.cpp LIBS vudi_table)
