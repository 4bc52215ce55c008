# The Debian package of the whole (cpack -G DEB, or scripts/package.sh): the run-time
# library vcl30 and the development files (headers, the unit's source, the package
# configuration), the form-file converter formconvert, the design library vcldesign,
# the design host herald_designer and the design package libHerald.so. Build it from a configuration with
# CMAKE_INSTALL_PREFIX=/usr (the preset "package"), so that the libraries go to the
# Debian multiarch library folder.
set(CPACK_PACKAGE_NAME herald)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Herald developers <herald@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "status strip component THerald, its component layer over Qt 6 and design host")
set(CPACK_PACKAGE_DESCRIPTION "THerald, a status strip that shows timed, coloured and optionally locking
messages, with the component layer vcl30 it is built on (a shared library over Qt 6
Widgets), its development files, the form-file converter formconvert, the design
library vcldesign, the design host herald_designer and the design-time package
libHerald.so.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The event sounds the layer plays, and Qt's platform plugins that show windows (X11, Wayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop, qt6-qpa-plugins, qt6-wayland")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  # The libraries' own dependencies, as the binaries in the package need them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  # The sound library is opened on the first beep, not linked: no binary names it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcanberra0")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libcanberra0")
endif()

set(CPACK_GENERATOR DEB)
include(CPack)
