# Installing the game (cmake --install) and packaging it as a Debian package (cpack -G DEB).
#
# The program goes to games/ under the prefix (/usr/games in the package, as Debian keeps
# games), reached as bin/football through a link.
# The program needs no data files of its own: its scenes, pictures and sounds are made in code
# and its font is the system's DejaVu Sans (fonts-dejavu-core), so it runs from any folder.
# Installed beside it: the launcher, the icon in three PNG sizes and as SVG (drawn at build
# time by tools/make_icon from the game's own drawing code), the AppStream metainfo and the
# manual page football(6), made at build time from the --help text by tools/make_manpage.
include(GNUInstallDirs)

set(FOOTBALL_APP_ID org.swipeshot.Football)
set(FOOTBALL_HOMEPAGE "https://example.org/swipe-shot-football" CACHE STRING
    "The game's home page; the metainfo's screenshots are its docs/ folder")
set(FOOTBALL_DATA_DIR ${CMAKE_BINARY_DIR}/data)

add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE game)
target_include_directories(make_icon PRIVATE /usr/include/stb)
add_executable(make_manpage tools/make_manpage.cpp)
target_link_libraries(make_manpage PRIVATE app)

set(FOOTBALL_ICON_SIZES 48 128 256)
set(generated "")
foreach(size ${FOOTBALL_ICON_SIZES})
  set(png ${FOOTBALL_DATA_DIR}/icons/${size}x${size}/${FOOTBALL_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FOOTBALL_DATA_DIR}/icons/${size}x${size}
    COMMAND make_icon ${png} ${size}
    DEPENDS make_icon COMMENT "Drawing the ${size}px icon")
  list(APPEND generated ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(svg ${FOOTBALL_DATA_DIR}/icons/scalable/${FOOTBALL_APP_ID}.svg)
add_custom_command(OUTPUT ${svg}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FOOTBALL_DATA_DIR}/icons/scalable
  COMMAND make_icon ${svg}
  DEPENDS make_icon COMMENT "Writing the scalable icon")

# Manual pages and the changelog are installed compressed, without a time stamp in the header.
set(man ${FOOTBALL_DATA_DIR}/football.6)
add_custom_command(OUTPUT ${man}.gz
  COMMAND make_manpage ${man}
  COMMAND gzip -9nf ${man}
  DEPENDS make_manpage COMMENT "Writing the manual page football(6)")
set(changelog ${FOOTBALL_DATA_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog COMMENT "Compressing the changelog")
add_custom_target(football_data ALL DEPENDS ${generated} ${svg} ${man}.gz ${changelog})

configure_file(packaging/${FOOTBALL_APP_ID}.metainfo.xml.in ${FOOTBALL_DATA_DIR}/${FOOTBALL_APP_ID}.metainfo.xml @ONLY)

# Debian keeps games in games/ beside bin/; the link in bin/ puts `football` on every PATH,
# root's included, which has no games/.
install(TARGETS football RUNTIME DESTINATION games)
file(CREATE_LINK ../games/football ${FOOTBALL_DATA_DIR}/football SYMBOLIC)
install(FILES ${FOOTBALL_DATA_DIR}/football DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/${FOOTBALL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${FOOTBALL_DATA_DIR}/${FOOTBALL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package's library dependencies are computed by dpkg-shlibdeps from what the program
# links; the two it needs at run time without linking them are named: the font, and the GL
# that SDL and libepoxy open when the window starts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME football)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Swipe Shot Football developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "swipe-shot football game against two computer opponents")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Draw the path of a shot with the mouse or a finger, and the ball flies along\n"
  "it past walking figures, pyramids of figures, hanging targets and a diving\n"
  "goalkeeper. Two computer opponents shoot at the same goal; the first to 30\n"
  "points wins, and won matches raise the stored level.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Swipe Shot Football developers <football@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FOOTBALL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
