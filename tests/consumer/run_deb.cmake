# The Debian packages as a user makes them: scripts/package.sh (the release build,
# debhelper, lintian with no error and no warning) into WORK_DIR; then checks what each
# declares and holds, unpacks them all into a folder (no root, nothing put into the
# system) and builds and runs the README's examples against their content.
# scripts/package.sh --verify installs them in a fresh Debian root instead.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DVERSION=1.0.0 [-DEXTRA_FLAGS=...] -P run_deb.cmake
foreach(var SOURCE_DIR WORK_DIR VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

run(bash ${SOURCE_DIR}/scripts/package.sh --dir ${WORK_DIR})
run(dpkg-architecture -qDEB_HOST_ARCH)
string(STRIP "${LAST_OUTPUT}" arch)
run(dpkg-architecture -qDEB_HOST_MULTIARCH)
string(STRIP "${LAST_OUTPUT}" multiarch)
set(libdir lib/${multiarch})

# What some packages must hold, and what they must ask apt for. Inside the tree's own
# packages the dependencies are the ones dpkg-shlibdeps found through their shlibs.
set(libvcl30-1_files ${libdir}/libvcl30.so.1)
set(libvcl30-1_depends libqt6widgets6 libqt6gui6 libqt6core6 libcanberra0)
set(libvcldesign1_files ${libdir}/libvcldesign.so.1)
set(libvcldesign1_depends libvcl30-1 libqt6widgets6)
set(herald-dev_files include/herald/herald.h include/herald/vcl/controls.h include/herald/vcl/formtree.h
    include/herald/design/packages.h share/herald/src/herald.cpp ${libdir}/libvcl30.so ${libdir}/libvcldesign.so
    ${libdir}/cmake/Herald/HeraldConfig.cmake ${libdir}/pkgconfig/herald.pc)
set(herald-dev_depends "libvcl30-1 (= ${VERSION})" "libvcldesign1 (= ${VERSION})")
set(herald-designer_files bin/herald_designer ${libdir}/herald/libHerald.so.1 ${libdir}/herald/libHerald.so
    share/man/man1/herald_designer.1.gz)
set(herald-designer_depends libvcldesign1 libvcl30-1)
set(herald-formconvert_files bin/formconvert share/man/man1/formconvert.1.gz)
set(herald-formconvert_depends libvcl30-1)
set(libherald-qt1_files ${libdir}/libherald-qt.so.1)
set(libherald-qt1_depends libqt6widgets6 libvcl30-1)
set(libherald-qt-dev_files include/herald-qt/heraldbar.h ${libdir}/libherald-qt.so
    ${libdir}/cmake/HeraldQt/HeraldQtConfig.cmake ${libdir}/pkgconfig/herald-qt.pc)
set(libherald-qt-dev_depends "libherald-qt1 (= ${VERSION})" "herald-dev (= ${VERSION})" qt6-base-dev)
set(herald-qt-designer-plugin_files ${libdir}/qt6/plugins/designer/libheraldbarplugin.so)
set(herald-qt-designer-plugin_depends libherald-qt1)
# The packages are the ones debian/control lists, every one of them made.
file(STRINGS ${SOURCE_DIR}/debian/control packages REGEX "^Package: ")
list(TRANSFORM packages REPLACE "^Package: *" "")

file(GLOB debs ${WORK_DIR}/*.deb)
set(expected "")
foreach(p IN LISTS packages)
  list(APPEND expected ${WORK_DIR}/${p}_${VERSION}_${arch}.deb)
endforeach()
list(SORT debs)
list(SORT expected)
if(NOT debs STREQUAL expected)
  message(FATAL_ERROR "scripts/package.sh made\n  ${debs}\nand not\n  ${expected}")
endif()

set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${root})
foreach(p IN LISTS packages)
  set(deb ${WORK_DIR}/${p}_${VERSION}_${arch}.deb)
  run(dpkg-deb -f ${deb} Depends)
  foreach(needed IN LISTS ${p}_depends)
    string(FIND "${LAST_OUTPUT}" "${needed}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${p} does not declare ${needed}: ${LAST_OUTPUT}")
    endif()
  endforeach()
  run(dpkg-deb -x ${deb} ${root})
  foreach(f IN LISTS ${p}_files)
    if(NOT EXISTS ${root}/usr/${f})
      message(FATAL_ERROR "${p} lacks /usr/${f}")
    endif()
  endforeach()
  foreach(f copyright changelog.gz)
    if(NOT EXISTS ${root}/usr/share/doc/${p}/${f})
      message(FATAL_ERROR "${p} lacks /usr/share/doc/${p}/${f}")
    endif()
  endforeach()
  # A library package tells dpkg to refresh the linker's cache (the ldconfig trigger).
  if(p MATCHES "^lib" AND NOT p MATCHES "-dev$")
    run(dpkg-deb -I ${deb} triggers)
    if(NOT LAST_OUTPUT MATCHES "activate-noawait ldconfig")
      message(FATAL_ERROR "${p} has no ldconfig trigger:\n${LAST_OUTPUT}")
    endif()
  endif()
endforeach()
file(GLOB_RECURSE private_headers ${root}/usr/include/*_p.h)
if(private_headers)
  message(FATAL_ERROR "herald-dev holds private headers: ${private_headers}")
endif()

# The packaged converter runs from where the package puts it, with the packaged layer
# (installed, the linker finds it in its own folders): Showcase's form, text to text.
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${root}/usr/${libdir}
    ${root}/usr/bin/formconvert --text ${SOURCE_DIR}/demo/unit1.dfm)
file(READ ${SOURCE_DIR}/demo/unit1.dfm unit1)
if(NOT LAST_OUTPUT STREQUAL unit1)
  message(FATAL_ERROR "the packaged formconvert does not write unit1.dfm back as it is")
endif()

# The same for the examples: what the libraries need of each other the linker finds
# where it finds the installed ones.
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${root}/usr/${libdir}
    ${CMAKE_COMMAND} -DPREFIX=${root}/usr -DLIBDIR=${libdir} -DHERALD_PACKAGE=${root}/usr/${libdir}/herald/libHerald.so
    -DSOURCE_DIR=${SOURCE_DIR} -DWORK_DIR=${WORK_DIR}/consumer "-DEXTRA_FLAGS=${EXTRA_FLAGS}"
    -P ${SOURCE_DIR}/tests/consumer/run_consumer.cmake)
message(STATUS "scripts/package.sh: ${packages} pass lintian, hold what they should, and the examples build against them")
