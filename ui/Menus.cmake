# The owner-drawn popup menus and the menu bar.
target_sources(vudi_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MenuItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XMenuDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XMenuBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XMenuBarKeyboard.cpp)
