# Document editor: opening the densest form beside a plain Qt window with as
# many line edits, and reopening a stored document from a VUDI of 100,000
# records beside one physical scan of that table. Both print their figures.
if(TARGET vudi_app)
  foreach(name editor_open editor_reopen)
    add_executable(bench_${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
    target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(bench_${name} PRIVATE VUDI_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(bench_${name} PRIVATE vudi_app Qt6::Widgets)
    add_dependencies(bench_${name} vudi_delivered_tables)
  endforeach()
endif()
