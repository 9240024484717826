# What `cmake --install` puts where (debian/ splits it into two packages):
# SPDX-License-Identifier: MIT
#   games/quorvel                              the game
#   share/games/quorvel/dat/                   its data
#   share/applications/quorvel.desktop         the menu entry
#   share/icons/hicolor/NxN/apps/quorvel.png   the icon, drawn from a tile
#   share/man/man6/quorvel.6.gz                the manual page
#   share/metainfo/<id>.metainfo.xml           the AppStream description
#   share/doc/quorvel/                         the copyright and changelog files
# The version and QUORVEL_RELEASE_DATE come from debian/changelog.
option(QUORVEL_INSTALL_DOCS "Install the copyright and changelog files (a package's tools install their own)" ON)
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
configure_file(${PROJECT_SOURCE_DIR}/debian/changelog ${pkg_out}/changelog COPYONLY)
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
if(QUORVEL_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${pkg_out}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
