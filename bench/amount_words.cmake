# Run time of the amount in words beside plain number formatting.
if(TARGET vudi_editor)
  add_executable(bench_amount_words ${CMAKE_CURRENT_LIST_DIR}/amount_words.cpp)
  target_link_libraries(bench_amount_words PRIVATE vudi_editor)
endif()
