# Tests of the owner-drawn popup menus and the menu bar, and a small program
# that shows them (for looking at the menus on a real display).
vudi_add_test(test_menus
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenusTestMain.cpp
          ${CMAKE_CURRENT_LIST_DIR}/XMenuTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/XMenuDrawTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/XMenuBarTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/XMenuBarKeyboardTest.cpp
  LIBS vudi_ui Qt6::Test
  GUI)

add_executable(menus_demo ${CMAKE_CURRENT_LIST_DIR}/MenusDemo.cpp)
target_include_directories(menus_demo PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(menus_demo PRIVATE vudi_ui)
