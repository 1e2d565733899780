# The Debian package of the desktop program (`cpack -G DEB` in the build folder): what the
# installation rules put under /usr, with the copyright (made from LICENSE) and changelog
# Debian asks for, the manual pages, the AppStream description, the driver and the ranking
# server beside the game, the libraries it needs found by dpkg-shlibdeps, and the binaries
# stripped.
set(pipsquare_team "Pipsquare team <team@pipsquare.invalid>")
set(PIPSQUARE_MAINTAINER "${pipsquare_team}"
  CACHE STRING "The Debian package's maintainer, name <address>")
# A build folder made before the team had an address of its own still holds the old one.
if(PIPSQUARE_MAINTAINER STREQUAL "Pipsquare authors <pipsquare@users.noreply.github.com>")
  set(PIPSQUARE_MAINTAINER "${pipsquare_team}" CACHE STRING "" FORCE)
endif()

set(debian_doc ${CMAKE_INSTALL_DATADIR}/doc/pipsquare)
# The copyright file carries the licence's own text, each line indented, blank ones as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines REGEX "Copyright")
list(GET licence_lines 0 licence_copyright)
string(REGEX REPLACE "^Copyright (\\(c\\) )?" "" PIPSQUARE_COPYRIGHT "${licence_copyright}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(PIPSQUARE_LICENSE_TEXT " ${licence}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright.in
  ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${debian_doc})

# Compressed as Debian keeps them: the changelog and the manual pages.
set(packaged_gz)
function(pipsquare_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  set(packaged_gz ${packaged_gz} ${output} PARENT_SCOPE)
endfunction()
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
pipsquare_gzip(${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${debian_doc})
# The manual pages: the game and the driver in section 6, the server in section 8.
foreach(page pipsquare.6 pipsquare-sim.6 pipsquare-ranking.8)
  string(REGEX MATCH "[0-9]$" section ${page})
  pipsquare_gzip(${CMAKE_CURRENT_SOURCE_DIR}/man/${page} ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(pipsquare-packaged-docs ALL DEPENDS ${packaged_gz})

# The driver, run in a folder that holds a game's data, and the ranking server.
if(TARGET pipsquare-sim)
  install(TARGETS pipsquare-sim RUNTIME DESTINATION ${PIPSQUARE_INSTALL_LAUNCHER_DIR})
endif()
if(TARGET pipsquare-ranking)
  install(TARGETS pipsquare-ranking RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
endif()

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/pipsquare.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME invalid.pipsquare.pipsquare.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pipsquare)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Pipsquare team")
set(CPACK_PACKAGE_CONTACT "${PIPSQUARE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PIPSQUARE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "nine quick card games played in short timed rounds")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pipsquare is a collection of quick card games: Three Peaks, 5-On-3, 21,
5x5 Poker, Form-11, Memory Deck and the EX variants of the first three.
Each round is short and timed and ends with a bonus tally; the program
keeps score tables, statistics and options in one data file in the
player's own folder. It can be played with the mouse or the keyboard.")
include(CPack)
