# Print preview: from the editor's print command to the shown preview of the
# densest form, beside the renderer's full pass of the same page at the
# preview's scale; and the time from the print command to the finished PDF
# file of a CUPS-PDF queue on a scheduler of the benchmark's own.
if(TARGET vudi_app AND TARGET vudi_test_cups)
  add_executable(bench_preview ${CMAKE_CURRENT_LIST_DIR}/preview.cpp)
  target_include_directories(bench_preview PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(bench_preview PRIVATE VUDI_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(bench_preview PRIVATE vudi_app vudi_test_cups Qt6::Widgets)
  add_dependencies(bench_preview vudi_delivered_tables)
endif()
