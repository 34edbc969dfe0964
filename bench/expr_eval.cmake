find_package(benchmark REQUIRED)
add_executable(bench_expr_eval ${CMAKE_CURRENT_LIST_DIR}/expr_eval.cpp)
target_link_libraries(bench_expr_eval PRIVATE vudi_expr benchmark::benchmark)
