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
  # A layer compiles in few units, which halves its compile time; the Windows shipping build
  # compiles it file by file, so that a header lacking an include still shows.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()
