vudi_add_fuzzer(fuzz_expr SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_expr.cpp LIBS vudi_expr)
