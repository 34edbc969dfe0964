# The journal of saved documents over a VUDI of 100,000 documents: from the
# menu command to the shown list, and a change of the month filter to the
# rebuilt list, each beside one physical scan of that table by the engine.
if(TARGET vudi_app)
  add_executable(bench_journal ${CMAKE_CURRENT_LIST_DIR}/journal.cpp)
  target_include_directories(bench_journal PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(bench_journal PRIVATE VUDI_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(bench_journal PRIVATE vudi_app Qt6::Widgets)
  add_dependencies(bench_journal vudi_delivered_tables)
endif()
