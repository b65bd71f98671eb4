# Installing and packaging: the usual layout under any prefix, and a .deb made by CPack.
include(GNUInstallDirs)

set(SEALKEEP_APP_ID "org.sealkeep.Sealkeep" CACHE STRING
  "Reverse-DNS name of the desktop entry, the icons and the metadata")
set(SEALKEEP_HOMEPAGE "https://sealkeep.org" CACHE STRING
  "The game's web page; the metadata's screenshot is published under it")
set(SEALKEEP_MAINTAINER "The Sealkeep team <team@sealkeep.org>" CACHE STRING "Maintainer of the .deb")
# The day PROJECT_VERSION was released: the metadata, the manual page and the changelog carry it.
set(SEALKEEP_RELEASE_DATE "2027-01-04")
set(SEALKEEP_RELEASE_DATE_RFC2822 "Mon, 04 Jan 2027 12:00:00 +0000")
set(SEALKEEP_EXECUTABLE sealkeep)
set(SEALKEEP_SCREENSHOT_URL "${SEALKEEP_HOMEPAGE}/screenshots/main.png")
set(SEALKEEP_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/sealkeep")
set(SEALKEEP_INSTALL_DOCS "${CMAKE_INSTALL_DATADIR}/doc/sealkeep")
set(SEALKEEP_MAN_ASSETS "${CMAKE_INSTALL_FULL_DATADIR}/sealkeep/")
set(packaging "${CMAKE_CURRENT_BINARY_DIR}/packaging")

# The installed program finds its assets from its own folder, so a prefix moved as a whole still works.
file(RELATIVE_PATH installed_assets "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/sealkeep")
target_compile_definitions(sealkeep_platform PRIVATE SEALKEEP_INSTALLED_ASSETS="${installed_assets}")

# Icons: the title's emblem, painted from its shapes at every size rather than scaled.
add_executable(sealkeep_paint_square app/package/PaintSquare.cpp)
target_link_libraries(sealkeep_paint_square PRIVATE sealkeep_platform sealkeep_sdl)
set(icon_art "${CMAKE_CURRENT_SOURCE_DIR}/assets/art/ui/settings.json")
set(SEALKEEP_ICON_SIZES 48 64 128 256 512)
set(icons)
foreach(side ${SEALKEEP_ICON_SIZES})
  set(icon "${packaging}/icons/${side}x${side}/apps/${SEALKEEP_APP_ID}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${packaging}/icons/${side}x${side}/apps"
    COMMAND sealkeep_paint_square "${icon_art}" title_emblem ${side} "${icon}"
    DEPENDS sealkeep_paint_square "${icon_art}" VERBATIM)
  list(APPEND icons "${icon}")
endforeach()

# The manual page's options are the program's own --help.
add_custom_command(OUTPUT "${packaging}/sealkeep.6.gz"
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:sealkeep>
    -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/app/package/sealkeep.6.in -DOUTPUT=${packaging}/sealkeep.6
    -DPROJECT_VERSION=${PROJECT_VERSION} -DSEALKEEP_RELEASE_DATE=${SEALKEEP_RELEASE_DATE}
    -DSEALKEEP_MAN_ASSETS=${SEALKEEP_MAN_ASSETS} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/package/ManPage.cmake
  COMMAND gzip -n -9 -f "${packaging}/sealkeep.6"
  DEPENDS sealkeep "${CMAKE_CURRENT_SOURCE_DIR}/app/package/sealkeep.6.in" "${CMAKE_CURRENT_SOURCE_DIR}/app/package/ManPage.cmake"
  VERBATIM)

configure_file(app/package/sealkeep.desktop.in "${packaging}/${SEALKEEP_APP_ID}.desktop" @ONLY)
configure_file(app/package/sealkeep.metainfo.xml.in "${packaging}/${SEALKEEP_APP_ID}.metainfo.xml" @ONLY)
configure_file(app/package/changelog.in "${packaging}/changelog" @ONLY)
add_custom_command(OUTPUT "${packaging}/changelog.gz"
  COMMAND gzip -n -9 -c "${packaging}/changelog" > "${packaging}/changelog.gz"
  DEPENDS "${packaging}/changelog")
add_custom_target(sealkeep_install_files ALL DEPENDS ${icons} "${packaging}/sealkeep.6.gz" "${packaging}/changelog.gz")

install(TARGETS sealkeep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${SEALKEEP_INSTALL_ASSETS} PATTERN docs EXCLUDE)
install(FILES "${packaging}/${SEALKEEP_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${packaging}/${SEALKEEP_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(side ${SEALKEEP_ICON_SIZES})
  install(FILES "${packaging}/icons/${side}x${side}/apps/${SEALKEEP_APP_ID}.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
endforeach()
install(FILES "${packaging}/sealkeep.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE README.md "${packaging}/changelog.gz" DESTINATION ${SEALKEEP_INSTALL_DOCS})
install(FILES app/package/copyright DESTINATION ${SEALKEEP_INSTALL_DOCS})

if(SEALKEEP_TESTS)
  # Installs into a throwaway DESTDIR, moves the prefix and runs the installed game from there.
  add_test(NAME Install.TheInstalledGameRunsFromItsOwnPrefix
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/scripts/installed-run-check ${CMAKE_CURRENT_BINARY_DIR}
      ${PROJECT_VERSION} ${SEALKEEP_APP_ID})
  set_tests_properties(Install.TheInstalledGameRunsFromItsOwnPrefix PROPERTIES TIMEOUT 120)
endif()

# The .deb: scripts/package builds it (with the program in games/, as Debian keeps games) and checks it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sealkeep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Sealkeep team")
set(CPACK_PACKAGE_CONTACT "${SEALKEEP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait idle dungeon auto-battler")
# CPack puts the summary first and indents every line below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A hero walks through a hundred numbered dungeon levels and fights waves of
enemies by himself. You run the economy: attributes, three weapons and three
armors, fourteen skills, gems, rare items and seal stones. Beat the last level
and be reborn against enemies that grow faster.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SEALKEEP_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time, not linked: dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_CURRENT_BINARY_DIR}/package")
include(CPack)
