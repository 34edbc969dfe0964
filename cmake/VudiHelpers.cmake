# Shared CMake helpers of the project.

function(vudi_add_dir_if_present dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir})
  endif()
endfunction()

# vudi_add_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder; its folder's parent is on the include path,
# so code includes "platform/text/Cp1251.h", "report/ReportEngineDocument.h".
function(vudi_add_library target)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# vudi_add_test(<name> SOURCES ... LIBS ... [GUI] [DESKTOP])
# One GoogleTest executable per area, run by CTest as one test. GUI tests run
# on the offscreen platform with the Fusion style, under the shared runner
# (tests/common/GuiTestMain.cpp) unless their sources hold a main. A DESKTOP
# test runs a second time, as <name>_desktop (label "desktop"), on a desktop
# of its own: Xvfb with a window manager, Qt's xcb platform
# (scripts/on-desktop.sh).
function(vudi_add_test name)
  cmake_parse_arguments(A "GUI;DESKTOP" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  if(A_GUI)
    target_link_libraries(${name} PRIVATE vudi_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    VUDI_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VUDI_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_STYLE_OVERRIDE=Fusion;LC_ALL=C.UTF-8")
  if(A_DESKTOP)
    add_test(NAME ${name}_desktop COMMAND ${CMAKE_SOURCE_DIR}/scripts/on-desktop.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_desktop PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS desktop
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_STYLE_OVERRIDE=Fusion;LC_ALL=C.UTF-8")
  endif()
endfunction()

# vudi_add_fuzzer(<name> SOURCES ... LIBS ...): libFuzzer target (clang only).
function(vudi_add_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
