# The Debian package without installing it: builds it from the build BUILD_DIR with
# CPack, checks what it declares and holds, unpacks it into a folder (no root, nothing
# put into the system) and builds and runs the README's examples against its content.
# scripts/package.sh --verify installs the real one with apt instead.
#   cmake -DCPACK=... -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DINSTALL_PREFIX=/usr/local
#         -DLIBDIR=lib [-DEXTRA_FLAGS=...] -P run_deb.cmake
foreach(var CPACK BUILD_DIR SOURCE_DIR WORK_DIR INSTALL_PREFIX LIBDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/deb)
file(GLOB debs ${WORK_DIR}/deb/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK_DIR}/deb, found: ${debs}")
endif()

# What apt needs to install it on a fresh machine: the libraries' own dependencies.
run(dpkg-deb -f ${debs} Package Depends)
foreach(needed "Package: herald" "libqt6widgets6" "libqt6gui6" "libqt6core6" "libcanberra0")
  string(FIND "${LAST_OUTPUT}" "${needed}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${debs} does not declare ${needed}:\n${LAST_OUTPUT}")
  endif()
endforeach()

set(root ${WORK_DIR}/root)
run(dpkg-deb -x ${debs} ${root})
set(prefix ${root}${INSTALL_PREFIX})
foreach(f bin/herald_designer bin/formconvert ${LIBDIR}/libvcl30.so.1 ${LIBDIR}/libvcldesign.so.1 ${LIBDIR}/libHerald.so.1
          include/herald/herald.h include/herald/vcl/controls.h include/herald/vcl/formtree.h
          include/herald/design/packages.h
          share/herald/src/herald.cpp ${LIBDIR}/cmake/Herald/HeraldConfig.cmake ${LIBDIR}/pkgconfig/herald.pc
          ${LIBDIR}/libherald-qt.so.1 include/herald-qt/heraldbar.h)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "${debs} lacks ${INSTALL_PREFIX}/${f}")
  endif()
endforeach()
file(GLOB_RECURSE private_headers ${prefix}/include/*_p.h)
if(private_headers)
  message(FATAL_ERROR "${debs} holds private headers: ${private_headers}")
endif()

# The packaged converter runs from where the package puts it: Showcase's form, text to text.
run(${prefix}/bin/formconvert --text ${SOURCE_DIR}/demo/unit1.dfm)
file(READ ${SOURCE_DIR}/demo/unit1.dfm unit1)
if(NOT LAST_OUTPUT STREQUAL unit1)
  message(FATAL_ERROR "the packaged formconvert does not write unit1.dfm back as it is")
endif()

run(${CMAKE_COMMAND} -DPREFIX=${prefix} -DLIBDIR=${LIBDIR} -DSOURCE_DIR=${SOURCE_DIR} -DWORK_DIR=${WORK_DIR}/consumer
    "-DEXTRA_FLAGS=${EXTRA_FLAGS}" -P ${SOURCE_DIR}/tests/consumer/run_consumer.cmake)
message(STATUS "${debs}: declares its dependencies, holds the whole, and the examples build against it")
