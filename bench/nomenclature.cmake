# Nomenclature picker: from F1 in a credit transfer's field to the picker's
# first screen over 10,000 contractors, beside a plain Qt window with a table
# of the same first screen of rows. Prints its figures.
if(TARGET vudi_app)
  add_executable(bench_nomenclature_picker ${CMAKE_CURRENT_LIST_DIR}/nomenclature_picker.cpp)
  target_include_directories(bench_nomenclature_picker PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(bench_nomenclature_picker PRIVATE VUDI_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(bench_nomenclature_picker PRIVATE vudi_app Qt6::Widgets)
  add_dependencies(bench_nomenclature_picker vudi_delivered_tables)
endif()
