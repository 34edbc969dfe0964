# The data grid SuperBrowse with its columns XbpCol, the browse it is built on
# and its support functions. A library of its own: the grid stores through the
# data store, which itself builds on vudi_ui. Included by ui/CMakeLists.txt.
vudi_add_library(vudi_grid
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BrowseSupport.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GridColumn.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GridBrowse.cpp
          ${CMAKE_CURRENT_LIST_DIR}/XbpCol.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SuperBrowse.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SuperBrowseEdit.cpp
  PUBLIC_LIBS vudi_ui vudi_data vudi_table)
