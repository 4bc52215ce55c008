# Reads the dynamic symbols a library defines (nm -D --defined-only, demangled) and fails
# when one names a Qt type (QWidget, Qt::Key, ...) or matches FORBIDDEN, and when one of
# REQUIRED is missing: a listing that lost the library's interface passes nothing.
# With LIST, the library's dynamic list, it fails as well when a variable the library
# exports is missing from it: the library binds every other reference to its own symbols
# inside itself, so a program's copy of an unlisted variable and the library's would be
# two variables.
#   cmake -DNM=nm -DLIBRARY=lib.so [-DFORBIDDEN=regex] [-DREQUIRED=a|b|...] [-DLIST=file]
#         -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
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
string(REGEX MATCHALL "[^\n]*[^A-Za-z0-9_\n]Q[A-Z][A-Za-z0-9_]*[^\n]*" qt_types "${symbols}")
string(REGEX MATCHALL "[^\n]*Qt::[^\n]*" qt_names "${symbols}")
foreach(line IN LISTS qt_types qt_names)
  string(APPEND faults "names a Qt type: ${line}\n")
endforeach()
if(FORBIDDEN)
  string(REGEX MATCHALL "[^\n]*(${FORBIDDEN})[^\n]*" forbidden "${symbols}")
  foreach(line IN LISTS forbidden)
    string(APPEND faults "design-time symbol: ${line}\n")
  endforeach()
endif()
string(REPLACE "|" ";" required "${REQUIRED}")
foreach(name IN LISTS required)
  string(FIND "${symbols}" "${name}" at)
  if(at LESS 0)
    string(APPEND faults "not exported: ${name}\n")
  endif()
endforeach()

if(LIST)
  file(READ ${LIST} listed)
  # The list's entries: what stands before each ';' (comments removed).
  string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" listed "${listed}")
  string(REGEX MATCHALL "[^;{}\" \n\t]+\"?;" entries "${listed}")
  set(names "")
  foreach(e IN LISTS entries)
    string(REGEX REPLACE "\"$" "" e "${e}")
    if(NOT e STREQUAL "")
      list(APPEND names "${e}")
    endif()
  endforeach()

  string(REPLACE "\n" ";" lines "${symbols}")
  set(variables 0)
  foreach(line IN LISTS lines)
    # Objects: in .bss, .data, read-only data, small data, weak objects, unique objects.
    if(NOT line MATCHES "^[0-9a-f]+ [BDGRSVu] (.+)$")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    # Vtables and type descriptions may be duplicated by a program; the linker's markers
    # are no variables; static variables of functions are listed by pattern.
    if(name MATCHES "^(vtable for |typeinfo for |typeinfo name for |VTT for |construction vtable for )"
       OR name MATCHES "^(__bss_start|_edata|_end)$" OR name MATCHES "\\)::")
      continue()
    endif()
    math(EXPR variables "${variables} + 1")
    if(NOT name IN_LIST names)
      string(APPEND faults "exported variable not in ${LIST}: ${name}\n")
    endif()
  endforeach()
  if(variables EQUAL 0)
    string(APPEND faults "no exported variable found: the listing cannot be right\n")
  endif()
endif()

if(faults)
  message(FATAL_ERROR "${LIBRARY} exports what it should not, or lacks what it should:\n${faults}")
endif()
string(REGEX MATCHALL "\n" lines "${symbols}")
list(LENGTH lines count)
message(STATUS "${LIBRARY}: ${count} exported symbols, none naming a Qt type")
