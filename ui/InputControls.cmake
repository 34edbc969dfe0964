# Input controls: the entry field XbpGet with its edit engine InvisibleGet,
# and the ProgressBar with its paint thread. Included by ui/CMakeLists.txt
# after vudi_ui is defined.
target_sources(vudi_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/InvisibleGet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XbpGet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressBar.cpp)
target_link_libraries(vudi_ui PUBLIC Threads::Threads)
