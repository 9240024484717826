# What `cmake --install` puts where, and the Debian package CPack makes of it:
# SPDX-License-Identifier: MIT
#   games/quorvel                              the game
#   share/games/quorvel/dat/                   its data
#   share/applications/quorvel.desktop         the menu entry
#   share/icons/hicolor/NxN/apps/quorvel.png   the icon, drawn from a tile
#   share/man/man6/quorvel.6.gz                the manual page
#   share/metainfo/<id>.metainfo.xml           the AppStream description
#   share/doc/quorvel/                         Debian's copyright and changelog
set(QUORVEL_MAINTAINER "quorvel developers <quorvel@users.noreply.github.com>"
  CACHE STRING "The package's maintainer, name and address")
set(QUORVEL_RELEASE_DATE 2026-12-18)
set(QUORVEL_APPSTREAM_ID io.github.quorvel.quorvel)
set(pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)

# The icon: the title card's grid of nine coloured screens, one for each game
# of a full run (the 82-pixel square round it, at (86, 34) of tile 12).
set(icon_tile 12)
set(icon_square 86 34 82)
set(pkg_files)
foreach(size 32 64 128)
  set(icon ${pkg_out}/icons/${size}x${size}/quorvel.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/icons/${size}x${size}
    COMMAND tile-icon ${CMAKE_BINARY_DIR}/dat/tileset ${icon_tile} ${size} ${icon} ${icon_square}
    DEPENDS tile-icon tileset_data ${CMAKE_BINARY_DIR}/dat/tileset
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND pkg_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Texts that name the version, the maintainer or the data folder; Debian wants
# the manual page and the changelog compressed.
configure_file(${pkg_src}/io.github.quorvel.quorvel.metainfo.xml
  ${pkg_out}/${QUORVEL_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${pkg_src}/quorvel.6 ${pkg_out}/quorvel.6 @ONLY)
configure_file(${pkg_src}/changelog ${pkg_out}/changelog @ONLY)
foreach(text quorvel.6 changelog)
  add_custom_command(OUTPUT ${pkg_out}/${text}.gz
    COMMAND sh -c "gzip -9nc '${pkg_out}/${text}' > '${pkg_out}/${text}.gz'"
    DEPENDS ${pkg_out}/${text}
    VERBATIM)
  list(APPEND pkg_files ${pkg_out}/${text}.gz)
endforeach()
add_custom_target(install_files ALL DEPENDS ${pkg_files})

install(TARGETS quorvel RUNTIME DESTINATION ${QUORVEL_INSTALL_GAMESDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/dat/ DESTINATION ${QUORVEL_INSTALL_DATADIR})
install(FILES ${pkg_src}/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg_out}/${QUORVEL_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg_out}/quorvel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${pkg_src}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "the quorvel developers")
set(CPACK_PACKAGE_CONTACT ${QUORVEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "steer up to nine tiny games at once with one keyboard")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Up to nine tiny games run at once on one screen, and every key goes to all
of them: the same arrow keys walk a figure through a grid, steer a walk
through a maze, make a figure run and jump and drop coloured blocks.
Buttons in some games open doors and make bridges solid in others.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The runtime libraries come from dpkg-shlibdeps, not from a list kept here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The package installs where the game looks for its data.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_SET_DESTDIR OFF)
include(CPack)
