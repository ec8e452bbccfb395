# The SQLite amalgamation that scripts/setup fetched. One set of compile options for both
# builds, leaving out what the store never uses; -O1 in Debug builds, optimised for size in
# the minimum-size (Windows) shipping build and for speed in the others, never sanitized,
# because it is large and not ours.
set(SCHOLING_SQLITE_DIR ${PROJECT_SOURCE_DIR}/third_party/sqlite)
if(NOT EXISTS ${SCHOLING_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "SQLite source missing: run scripts/setup first")
endif()

# A tree whose SQLite would compile alike may link another tree's archive instead, where that
# has been built: the sanitizer and fuzz trees take the native Debug tree's, saving a tenth of
# their build.
set(SCHOLING_SQLITE_ARCHIVE "" CACHE FILEPATH "The SQLite archive of a tree that compiles it alike, linked where it exists")
if(SCHOLING_SQLITE_ARCHIVE AND EXISTS ${SCHOLING_SQLITE_ARCHIVE})
  add_library(sqlite3 STATIC IMPORTED)
  set_target_properties(sqlite3 PROPERTIES IMPORTED_LOCATION ${SCHOLING_SQLITE_ARCHIVE})
  target_include_directories(sqlite3 SYSTEM INTERFACE ${SCHOLING_SQLITE_DIR})
  target_link_libraries(sqlite3 INTERFACE m)
  return()
endif()

add_library(sqlite3 STATIC ${SCHOLING_SQLITE_DIR}/sqlite3.c)
target_include_directories(sqlite3 SYSTEM PUBLIC ${SCHOLING_SQLITE_DIR})
target_compile_options(sqlite3 PRIVATE $<IF:$<CONFIG:Debug>,-O1,$<IF:$<CONFIG:MinSizeRel>,-Os,-O2>> -g0 -w ${SCHOLING_ARCH_FLAGS})
target_compile_definitions(sqlite3 PRIVATE
  SQLITE_DQS=0
  SQLITE_THREADSAFE=0
  SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0
  SQLITE_USE_URI=0
  SQLITE_OMIT_COMPLETE
  SQLITE_OMIT_DEPRECATED
  SQLITE_OMIT_GET_TABLE
  SQLITE_OMIT_JSON
  SQLITE_OMIT_PROGRESS_CALLBACK
  SQLITE_OMIT_SHARED_CACHE
  SQLITE_OMIT_TCL_VARIABLE
  SQLITE_OMIT_UTF16
  SQLITE_LIKE_DOESNT_MATCH_BLOBS
  SQLITE_MAX_EXPR_DEPTH=0)
if(NOT WIN32)
  target_link_libraries(sqlite3 PRIVATE m)
endif()
