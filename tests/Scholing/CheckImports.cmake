# Fails unless LIBRARY imports from Windows system DLLs only: the C++ run-time, SQLite and zlib
# must be linked in, or a host without them could not load the DLL. And only from those of them
# that are KnownDLLs, which Windows takes from the system folder whatever the host's folder
# holds: one that is not (OLEACC) is loaded at run time from the system folder.
cmake_policy(SET CMP0057 NEW)
set(system_dlls advapi32 comdlg32 gdi32 kernel32 msvcrt ole32 oleaut32 shell32 user32)
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT status EQUAL 0 OR NOT imports)
  message(FATAL_ERROR "no import table:\n${dump}")
endif()
foreach(import IN LISTS imports)
  string(REGEX REPLACE "DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" name "${import}")
  string(TOLOWER "${name}" name)
  if(NOT name IN_LIST system_dlls)
    message(FATAL_ERROR "imports a DLL that is not one of the system's KnownDLLs: ${import}")
  endif()
endforeach()
message(STATUS "imports: ${imports}")
