# The Debian package of the desktop program (`cpack -G DEB` in the build folder): what the
# installation rules put under /usr, with the copyright and changelog Debian asks for, the
# libraries it needs found by dpkg-shlibdeps, and the binaries stripped.
set(PIPSQUARE_MAINTAINER "Pipsquare authors <pipsquare@users.noreply.github.com>"
  CACHE STRING "The Debian package's maintainer, name <address>")

set(debian_doc ${CMAKE_INSTALL_DATADIR}/doc/pipsquare)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright DESTINATION ${debian_doc})
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog > ${changelog_gz}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
  VERBATIM)
add_custom_target(pipsquare-changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${debian_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pipsquare)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pipsquare authors")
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
