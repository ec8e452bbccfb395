# GoogleTest from Debian's source package, built with the same compiler as the code under
# test, so the native and the Windows build test alike.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The shipping builds optimise the product, not what drives its tests.
set(SCHOLING_TEST_OPTIMISATION $<$<NOT:$<CONFIG:Debug>>:-O0>)
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE ${SCHOLING_TEST_OPTIMISATION})
endforeach()

if(CMAKE_CROSSCOMPILING AND WIN32)
  # Every Windows test runs under Wine in a prefix of the suite's own, which the shipping
  # build's tree takes from the Debug tree: making one costs seconds. The fixtures start and
  # stop the prefix's server once per ctest run: every Wine start costs time.
  set(SCHOLING_WINE_DIR ${CMAKE_BINARY_DIR}/wine CACHE PATH "The folder of the Wine prefix the Windows tests run in")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine run ${SCHOLING_WINE_DIR})
  add_test(NAME wine_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine start ${SCHOLING_WINE_DIR})
  add_test(NAME wine_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine stop ${SCHOLING_WINE_DIR})
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

# scholing_test(name SOURCES ... DEPENDS ... [SERIAL] [WINDOWS] [SEPARATE]): one test
# executable. Natively each test case is a ctest entry of its own; under Wine the whole
# executable is one entry, and the entries run side by side. SERIAL runs its entries alone, for
# tests that send real input. WINDOWS marks a program that opens real windows under Wine, where
# such programs take turns: they share one display and its focus. The files of a program
# compile as one unit, which saves a quarter of a tree's compile time; SEPARATE compiles them
# one by one, for a program whose files define helpers of the same name.
function(scholing_test name)
  cmake_parse_arguments(ARG "SERIAL;WINDOWS;SEPARATE" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gmock_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  scholing_target_defaults(${name})
  target_compile_options(${name} PRIVATE ${SCHOLING_TEST_OPTIMISATION})
  if(NOT ARG_SEPARATE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
    if(ARG_SERIAL)
      set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
    if(ARG_WINDOWS)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_display)
    endif()
  elseif(ARG_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
