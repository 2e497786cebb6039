# Desktop integration and the Debian package. Included from the top-level
# CMakeLists.txt; scripts/package.sh runs CPack on a build configured here.

set(KORVALITH_MAINTAINER "Korvalith maintainers <maintainers@users.noreply.c-seed-1d8008e0.example>"
    CACHE STRING "Maintainer named in the Debian package")
set(KORVALITH_DEB_VERSION "${PROJECT_VERSION}-1")

# Menu entry, icon (scalable and the two renderings), AppStream metadata.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(icons ${PROJECT_SOURCE_DIR}/resources/icons)
install(FILES ${packaging}/korvalith.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/org.example.korvalith.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icons}/korvalith.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128)
  install(FILES ${icons}/korvalith-${size}.png RENAME korvalith.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual page, copyright and changelog, compressed as Debian expects (-n:
# no name or time stamp, so that two builds give the same bytes).
configure_file(${packaging}/changelog.Debian.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
foreach(file packaging/changelog.Debian ${packaging}/korvalith.1)
  get_filename_component(name ${file} NAME)
  if(NOT IS_ABSOLUTE ${file})
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${file})
  endif()
  execute_process(COMMAND gzip -9nc ${file}
                  OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${packaging}/changelog.Debian.in ${packaging}/korvalith.1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/korvalith.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvalith)

# The Debian package. Dependencies: the shared libraries the program links
# (dpkg-shlibdeps), and what it only loads at run time: the fonts its page
# fonts are mapped onto, the toolkit's translations, Mesa's drivers for the
# 3D view, and the GStreamer plugins of the multimedia backend that plays
# its sounds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvalith)
set(CPACK_PACKAGE_VENDOR "The Korvalith developers")
set(CPACK_PACKAGE_CONTACT "${KORVALITH_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "French tutorial on the three-dimensional calculation space")
set(CPACK_PACKAGE_DESCRIPTION
"Korvalith is a French-language tutorial (didacticiel). A table of contents
leads to illustrated pages that explain the calculation space, and to a 3D
experiment in OpenGL in which the learner adds, groups, lists, highlights and
deletes named, coloured, massive points on the unit sphere.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, qt6-translations-l10n, libgl1-mesa-dri, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
