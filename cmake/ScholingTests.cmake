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

# A PostgreSQL server of the build tree's own for the tests of the shared-database alias,
# started once per ctest run and stopped at its end whatever happened; one that cannot start
# fails its fixture, and with it every test that needs it. Durability is the server's own
# business, not under test: it skips its syncs; and nothing but the tests writes to it.
set(SCHOLING_POSTGRES_DIR ${CMAKE_BINARY_DIR}/postgres)
add_test(NAME postgres_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/postgres start ${SCHOLING_POSTGRES_DIR} -c fsync=off -c autovacuum=off)
add_test(NAME postgres_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/postgres stop ${SCHOLING_POSTGRES_DIR})
set_tests_properties(postgres_start PROPERTIES FIXTURES_SETUP postgres)
set_tests_properties(postgres_stop PROPERTIES FIXTURES_CLEANUP postgres)
if(CMAKE_CROSSCOMPILING AND WIN32)
  # The folder as the Windows programs see it.
  set(SCHOLING_POSTGRES_TEST_DIR "Z:${SCHOLING_POSTGRES_DIR}")
else()
  set(SCHOLING_POSTGRES_TEST_DIR ${SCHOLING_POSTGRES_DIR})
endif()

# In Debug builds the test programs share one precompiled GoogleTest and GoogleMock, made by
# the first of them: parsing the two is most of a small unit's compile time. The shipping
# builds' end_to_end_tests compile without it, so they show a file that lacks their include.
function(scholing_test_headers name)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  # The programs that reach ATK compile with its -pthread; one header for all needs it in all.
  if(NOT WIN32)
    target_compile_options(${name} PRIVATE -pthread)
  endif()
  get_property(first GLOBAL PROPERTY SCHOLING_TEST_HEADERS)
  if(first)
    target_precompile_headers(${name} REUSE_FROM ${first})
  else()
    target_precompile_headers(${name} PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY SCHOLING_TEST_HEADERS ${name})
  endif()
endfunction()

# scholing_test(name SOURCES ... DEPENDS ... [SERIAL] [WINDOWS] [SEPARATE] [PLAIN_FILTER filter]
# [SERVER [SERVER_FILTER filter] [SERVER_ALONE case...]]): one test executable. Natively each
# test case is a ctest entry of its own; under Wine the whole executable is one entry, and the
# entries run side by side. SERIAL runs its entries alone, for tests that send real input.
# WINDOWS marks a program that opens real windows under Wine, where such programs take turns:
# they share one display and its focus. The files of a program compile as one unit, which saves
# a quarter of a tree's compile time; SEPARATE compiles them one by one, for a program whose
# files define helpers of the same name. PLAIN_FILTER leaves out of the plain run the cases that
# need the server.
# SERVER runs the cases of SERVER_FILTER (a GoogleTest filter, default all) once more against
# the test server, as entries named "server.<case>" (under Wine "<name>_server"); the cases of
# SERVER_ALONE (left out of a SERVER_FILTER that leaves cases out) run there while no other test
# uses the server (they ask it whether anyone else wrote).
function(scholing_test name)
  cmake_parse_arguments(ARG "SERIAL;WINDOWS;SEPARATE;SERVER" "SERVER_FILTER;PLAIN_FILTER" "SOURCES;DEPENDS;SERVER_ALONE" ${ARGN})
  if(NOT ARG_SERVER_FILTER)
    set(ARG_SERVER_FILTER "*")
  endif()
  if(NOT ARG_PLAIN_FILTER)
    set(ARG_PLAIN_FILTER "*")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gmock_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  scholing_target_defaults(${name})
  target_compile_options(${name} PRIVATE ${SCHOLING_TEST_OPTIMISATION})
  if(NOT ARG_SEPARATE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
  scholing_test_headers(${name})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=${ARG_PLAIN_FILTER})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
    if(ARG_SERIAL)
      set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
    if(ARG_WINDOWS)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_display)
    endif()
    if(ARG_SERVER)
      add_test(NAME ${name}_server COMMAND ${name} --gtest_filter=${ARG_SERVER_FILTER})
      set_tests_properties(${name}_server PROPERTIES FIXTURES_REQUIRED "wine;postgres"
        ENVIRONMENT "SCHOLING_TEST_SERVER=${SCHOLING_POSTGRES_TEST_DIR}")
      if(ARG_SERVER_ALONE)
        set_tests_properties(${name}_server PROPERTIES RUN_SERIAL TRUE)
      endif()
      if(ARG_WINDOWS)
        set_tests_properties(${name}_server PROPERTIES RESOURCE_LOCK wine_display)
      endif()
    endif()
  elseif(ARG_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER ${ARG_PLAIN_FILTER} PROPERTIES RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER ${ARG_PLAIN_FILTER})
  endif()
  if(ARG_SERVER AND NOT CMAKE_CROSSCOMPILING)
    set(filter ${ARG_SERVER_FILTER})
    foreach(alone ${ARG_SERVER_ALONE})
      string(APPEND filter ":${alone}")
      add_test(NAME server.${alone} COMMAND ${name} --gtest_filter=${alone})
      set_tests_properties(server.${alone} PROPERTIES FIXTURES_REQUIRED postgres RUN_SERIAL TRUE
        ENVIRONMENT "SCHOLING_TEST_SERVER=${SCHOLING_POSTGRES_TEST_DIR}")
    endforeach()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "server." TEST_FILTER ${filter}
      PROPERTIES FIXTURES_REQUIRED postgres ENVIRONMENT "SCHOLING_TEST_SERVER=${SCHOLING_POSTGRES_TEST_DIR}")
  endif()
endfunction()
