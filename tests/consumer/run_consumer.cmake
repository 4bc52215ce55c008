# Installs the build into a fresh prefix, builds the README's example against it as
# an outside project, and runs it offscreen.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... [-DEXTRA_FLAGS=...] -P run_consumer.cmake
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/src)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)

# A program compiles against the installed headers alone: the package configuration
# and the pkg-config file ask for nothing of the libraries' own dependencies.
file(GLOB_RECURSE package_files ${WORK_DIR}/prefix/*/cmake/Herald/*.cmake ${WORK_DIR}/prefix/*/herald.pc)
if(NOT package_files)
  message(FATAL_ERROR "the install holds no package configuration")
endif()
foreach(f IN LISTS package_files)
  file(READ ${f} text)
  # CMake names a library's own shared dependencies there, for the linker's search
  # path only; a name that is no target of the consumer's is passed over.
  string(REGEX REPLACE "IMPORTED_LINK_DEPENDENT_LIBRARIES[^\n]*" "" text "${text}")
  if(text MATCHES "Qt6|canberra|CANBERRA")
    message(FATAL_ERROR "${f} asks consumers for Qt or libcanberra:\n${text}")
  endif()
endforeach()

# The example is the README's: the C++ block after the marker line.
file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "<!-- example: tests/consumer -->" at)
if(at LESS 0)
  message(FATAL_ERROR "README.md has no example marker")
endif()
string(SUBSTRING "${readme}" ${at} -1 rest)
string(FIND "${rest}" "```cpp\n" start)
string(FIND "${rest}" "\n```\n" stop)
if(start LESS 0 OR stop LESS start)
  message(FATAL_ERROR "README.md: the example's code block is not closed")
endif()
math(EXPR start "${start} + 7")
math(EXPR length "${stop} - ${start} + 1")
string(SUBSTRING "${rest}" ${start} ${length} example)
file(WRITE ${WORK_DIR}/src/main.cpp "${example}")
configure_file(${SOURCE_DIR}/tests/consumer/CMakeLists.txt ${WORK_DIR}/src/CMakeLists.txt COPYONLY)

run(${CMAKE_COMMAND} -S ${WORK_DIR}/src -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix
    "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${WORK_DIR}/build/consumer)
if(NOT LAST_OUTPUT MATCHES "Shown: Backup finished with warnings")
  message(FATAL_ERROR "the example did not show its warning:\n${LAST_OUTPUT}")
endif()
message(STATUS "consumer example: ${LAST_OUTPUT}")
