# Compile settings for our own code. Third-party code (SQLite, GoogleTest) does not get them.

if(WIN32)
  # The same double arithmetic as the 64-bit build; long double stays x87 extended.
  set(SCHOLING_ARCH_FLAGS -msse2 -mfpmath=sse)
endif()

function(scholing_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    ${SCHOLING_ARCH_FLAGS})
  if(SCHOLING_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(SCHOLING_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(SCHOLING_FUZZ)
    # Coverage for the fuzzer's guidance in every library it reaches; only the fuzz targets
    # link the fuzzer's main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# A static library of one layer: scholing_library(name SOURCES ... DEPENDS ...)
function(scholing_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  scholing_target_defaults(${name})
  # Debug builds compile a layer in few units, which halves their compile time; the shipping
  # builds compile it file by file, so they also show a header that lacks an include.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()
