# Tests of the data grid over real tables in a temporary folder, the helper
# process that holds record locks on a table, and a small program that shows
# a grid with one cell being edited (and can save a picture of it).
# Included by tests/ui/CMakeLists.txt.
add_executable(grid_lock_helper ${CMAKE_CURRENT_LIST_DIR}/GridLockHelper.cpp)
target_link_libraries(grid_lock_helper PRIVATE vudi_table Qt6::Core)

vudi_add_test(test_grid
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridMain.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GridColumnTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GridNavigationTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GridEditTest.cpp
  LIBS vudi_grid vudi_editor Qt6::Test
  GUI)
add_dependencies(test_grid grid_lock_helper)
target_compile_definitions(test_grid PRIVATE GRID_LOCK_HELPER="$<TARGET_FILE:grid_lock_helper>")

add_executable(grid_demo ${CMAKE_CURRENT_LIST_DIR}/GridDemo.cpp)
target_link_libraries(grid_demo PRIVATE vudi_grid)
