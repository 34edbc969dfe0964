find_package(benchmark REQUIRED)
add_executable(bench_report_render ${CMAKE_CURRENT_LIST_DIR}/report_render.cpp)
target_link_libraries(bench_report_render PRIVATE vudi_report vudi_gfx benchmark::benchmark)
