# Table engine: appending, seeking and scanning a journal-shaped table, and the
# same scan by python3-dbfread for comparison. Prints its figures.
if(TARGET vudi_table)
  add_executable(bench_table ${CMAKE_CURRENT_LIST_DIR}/table_bench.cpp)
  target_link_libraries(bench_table PRIVATE vudi_table)
endif()
