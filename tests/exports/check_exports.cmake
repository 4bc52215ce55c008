# Reads the dynamic symbols a library defines (nm -D --defined-only, demangled) and fails
# when one names a Qt type (QWidget, Qt::Key, ...; unless QT_ALLOWED, for the library whose
# interface is Qt's), is (with NO_STD) a function of the standard library's (a template
# instantiated here) or matches FORBIDDEN, and when one of REQUIRED is missing: a listing
# that lost the library's interface passes nothing.
#   cmake -DNM=nm -DLIBRARY=lib.so [-DQT_ALLOWED=ON] [-DNO_STD=ON] [-DFORBIDDEN=regex] [-DREQUIRED=a|b|...]
#         -P check_exports.cmake
foreach(var NM LIBRARY)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
  RESULT_VARIABLE rc OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY} (${rc}): ${err}")
endif()

set(faults "")
if(NOT QT_ALLOWED)
  string(REGEX MATCHALL "[^\n]*[^A-Za-z0-9_\n]Q[A-Z][A-Za-z0-9_]*[^\n]*" qt_types "${symbols}")
  string(REGEX MATCHALL "[^\n]*Qt::[^\n]*" qt_names "${symbols}")
  foreach(line IN LISTS qt_types qt_names)
    string(APPEND faults "names a Qt type: ${line}\n")
  endforeach()
endif()
if(NO_STD)
  # A function whose own name, before its parameters, is in std:: or __gnu_cxx::.
  string(REGEX MATCHALL "[0-9a-f]+ [TW] [^(\n]*(std|__gnu_cxx)::[^\n]*" std_functions "${symbols}")
  foreach(line IN LISTS std_functions)
    string(APPEND faults "a standard library function: ${line}\n")
  endforeach()
endif()
if(FORBIDDEN)
  string(REGEX MATCHALL "[^\n]*(${FORBIDDEN})[^\n]*" forbidden "${symbols}")
  foreach(line IN LISTS forbidden)
    string(APPEND faults "forbidden symbol: ${line}\n")
  endforeach()
endif()
string(REPLACE "|" ";" required "${REQUIRED}")
foreach(name IN LISTS required)
  string(FIND "${symbols}" "${name}" at)
  if(at LESS 0)
    string(APPEND faults "not exported: ${name}\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "${LIBRARY} exports what it should not, or lacks what it should:\n${faults}")
endif()
string(REGEX MATCHALL "\n" lines "${symbols}")
list(LENGTH lines count)
message(STATUS "${LIBRARY}: ${count} exported symbols, none forbidden")
