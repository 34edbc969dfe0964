# Start-up cost: a hosted start of the library beside a bare Qt window.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
target_include_directories(bench_startup PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_startup PRIVATE vudi Qt6::Widgets)
target_compile_definitions(bench_startup PRIVATE STARTUP_DBF="${CMAKE_BINARY_DIR}/stage/program/dbf")
add_dependencies(bench_startup vudi_delivered_tables bench_startup_bare)
add_executable(bench_startup_bare ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
target_compile_definitions(bench_startup_bare PRIVATE STARTUP_BARE)
target_link_libraries(bench_startup_bare PRIVATE Qt6::Widgets)
