# Builds the README's examples as an outside project against an installed Herald and
# runs them offscreen. Without PREFIX it first installs the build BUILD_DIR into a fresh
# prefix; with PREFIX (/usr once the Debian package is installed, or a folder it was
# unpacked into) it uses the install found there.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... (-DBUILD_DIR=... | -DPREFIX=...) [-DLIBDIR=lib]
#         [-DHERALD_PACKAGE=...] [-DEXTRA_FLAGS=...] -P run_consumer.cmake
# HERALD_PACKAGE is the design package the third example loads (default: the one
# cmake --install puts in the library folder).
foreach(var SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
if(NOT DEFINED PREFIX AND NOT DEFINED BUILD_DIR)
  message(FATAL_ERROR "either BUILD_DIR or PREFIX is needed")
endif()
if(NOT DEFINED LIBDIR)
  set(LIBDIR lib)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/src)
if(NOT DEFINED PREFIX)
  set(PREFIX ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
endif()
if(NOT DEFINED HERALD_PACKAGE)
  set(HERALD_PACKAGE ${PREFIX}/${LIBDIR}/libHerald.so)
endif()

# A program compiles against the installed headers alone: the package configuration
# and the pkg-config file ask for nothing of the libraries' own dependencies.
set(package_files "")
foreach(pattern ${LIBDIR}/cmake/Herald/*.cmake ${LIBDIR}/pkgconfig/herald.pc)
  file(GLOB found ${PREFIX}/${pattern})
  list(APPEND package_files ${found})
endforeach()
if(NOT package_files)
  message(FATAL_ERROR "${PREFIX}/${LIBDIR} holds no package configuration of Herald")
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

# The Qt library's own configuration asks for Qt (the one above does not), and its Qt
# Designer plugin is where Qt Designer looks under the prefix.
foreach(f ${LIBDIR}/cmake/HeraldQt/HeraldQtConfig.cmake ${LIBDIR}/pkgconfig/herald-qt.pc
          ${LIBDIR}/qt6/plugins/designer/libheraldbarplugin.so)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "${PREFIX} lacks ${f}")
  endif()
endforeach()

# Each example is the README's: the C++ block after its marker line.
file(READ ${SOURCE_DIR}/README.md readme)
function(extract marker file)
  string(FIND "${readme}" "<!-- example: ${marker} -->" at)
  if(at LESS 0)
    message(FATAL_ERROR "README.md has no example marker for ${marker}")
  endif()
  string(SUBSTRING "${readme}" ${at} -1 rest)
  string(FIND "${rest}" "```cpp\n" start)
  string(FIND "${rest}" "\n```\n" stop)
  if(start LESS 0 OR stop LESS start)
    message(FATAL_ERROR "README.md: the code block of ${marker} is not closed")
  endif()
  math(EXPR start "${start} + 7")
  math(EXPR length "${stop} - ${start} + 1")
  string(SUBSTRING "${rest}" ${start} ${length} example)
  file(WRITE ${WORK_DIR}/src/${file} "${example}")
endfunction()
extract("tests/consumer" main.cpp)
extract("tests/consumer forms" forms.cpp)
extract("tests/consumer packages" packages.cpp)
extract("tests/consumer qt" qt.cpp)
configure_file(${SOURCE_DIR}/tests/consumer/CMakeLists.txt ${WORK_DIR}/src/CMakeLists.txt COPYONLY)

run(${CMAKE_COMMAND} -S ${WORK_DIR}/src -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${PREFIX}
    "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --parallel 3)

function(expect program pattern)
  run(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${WORK_DIR}/build/${program} ${ARGN})
  if(NOT LAST_OUTPUT MATCHES "${pattern}")
    message(FATAL_ERROR "${program} did not print \"${pattern}\":\n${LAST_OUTPUT}")
  endif()
  message(STATUS "${program}: ${LAST_OUTPUT}")
endfunction()
expect(consumer "Shown: Backup finished with warnings")
expect(consumer_forms "Read Herald1: ColorTime 300")
expect(consumer_packages "Herald registers THerald on page Specials; read Herald1"
       ${HERALD_PACKAGE})
expect(consumer_qt "Shown: Backup finished with warnings")

# The Qt example as its own project: its window from a .ui file holding the strip,
# compiled by uic, against the installed package.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/qt -B ${WORK_DIR}/qt-example -DCMAKE_PREFIX_PATH=${PREFIX}
    "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/qt-example --parallel 3)
file(GLOB_RECURSE generated_ui ${WORK_DIR}/qt-example/ui_mainwindow.h)
if(NOT generated_ui)
  message(FATAL_ERROR "uic made no ui_mainwindow.h for the Qt example")
endif()
file(READ ${generated_ui} ui_code)
foreach(line "#include \"heraldbar.h\"" "new HeraldBar(" "heraldBar->setUnlockKey(Qt::Key_Escape);")
  string(FIND "${ui_code}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "uic's code for the Qt example lacks ${line}")
  endif()
endforeach()
message(STATUS "examples/qt: built with uic against ${PREFIX}")

# Without CMake: the flags pkg-config gives for herald-qt build the README's Qt example.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  # Its prefix moved to where this test installed it; Qt's own file is the system's.
  file(READ ${PREFIX}/${LIBDIR}/pkgconfig/herald-qt.pc pc)
  string(REGEX REPLACE "^prefix=[^\n]*" "prefix=${PREFIX}" pc "${pc}")
  file(WRITE ${WORK_DIR}/pkgconfig/herald-qt.pc "${pc}")
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${WORK_DIR}/pkgconfig ${PKG_CONFIG} --cflags --libs herald-qt)
  separate_arguments(pc_flags UNIX_COMMAND "${LAST_OUTPUT}")
  separate_arguments(extra UNIX_COMMAND "${EXTRA_FLAGS}")
  run(c++ -std=c++17 -fPIC ${extra} ${WORK_DIR}/src/qt.cpp ${pc_flags} -o ${WORK_DIR}/qt-pkgconfig)
  message(STATUS "qt.cpp: built with pkg-config's flags for herald-qt")
endif()
