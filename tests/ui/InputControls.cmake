# Tests of the input controls (entry field, edit engine, progress bar), and a
# small program that shows a progress bar advanced from a busy thread.
# Included by tests/ui/CMakeLists.txt.
vudi_add_test(test_input_controls
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InputControlsMain.cpp
          ${CMAKE_CURRENT_LIST_DIR}/InvisibleGetTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/XbpGetTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProgressBarTest.cpp
  LIBS vudi_ui Qt6::Test
  GUI)

add_executable(progress_bar_demo ${CMAKE_CURRENT_LIST_DIR}/ProgressBarDemo.cpp)
target_link_libraries(progress_bar_demo PRIVATE vudi_ui)
