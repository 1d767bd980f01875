# Installing the game as Linux games are installed (the GNUInstallDirs layout): the program in bin/, its data
# (the sounds) in share/tumbloq-ninja/, the desktop entry, the icon as SVG and as PNGs of the hicolor theme,
# the AppStream metainfo, the manual page and the Debian copyright file; and the Debian package built by
# CPack (`cmake --build --preset release --target package`).
#
# The program finds its data folder through engine::findDataFolder: the folder TUMBLOQ_NINJA_DATA_DIR names,
# then the installed data folder relative to the installed program (so DESTDIR, another prefix or a copied
# tree keep working), then the folder of the program (the build tree).

set(TN_PROGRAM_NAME tumbloq-ninja)
set(TN_APP_ID io.github.tumbloq.TumbloqNinja)
set(TN_DATA_DIR_VARIABLE TUMBLOQ_NINJA_DATA_DIR)
set(TN_RELEASE_DATE 2026-12-23)
set(TN_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${TN_PROGRAM_NAME})
set(TN_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TN_PROGRAM_NAME})
file(RELATIVE_PATH TN_INSTALLED_DATA_FOLDER ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/${TN_PROGRAM_NAME})
set(TN_PACKAGE_MAINTAINER "Tumbloq <tumbloq@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")

# The name, version and layout the program knows, from here only.
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildInfo.h.in ${GENERATED_DIR}/build/BuildInfo.h @ONLY)

# A page is not installed: the browser's build makes its site folder instead (scripts/web).
if(EMSCRIPTEN)
  return()
endif()

set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${GENERATED_DIR}/packaging)
file(MAKE_DIRECTORY ${PACKAGING_OUT})
set(ICON_SVG ${PACKAGING_DIR}/${TN_APP_ID}.svg)

# The window's icon: the icon's SVG compiled into the program (app::icon::AppIconSvg), drawn at start.
set(ICON_SOURCES ${GENERATED_DIR}/icon/AppIcon.h ${GENERATED_DIR}/icon/AppIcon.cpp)
add_custom_command(
  OUTPUT ${ICON_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED_DIR}/icon
  COMMAND embed --namespace app::icon --header ${GENERATED_DIR}/icon/AppIcon.h
          --source ${GENERATED_DIR}/icon/AppIcon.cpp --include icon/AppIcon.h AppIconSvg=${ICON_SVG}
  DEPENDS embed ${ICON_SVG}
  COMMENT "Compiling the icon into the program"
  VERBATIM)

# The menu's icons: the same SVG drawn by the game's rasterizer at every hicolor size.
add_executable(iconpng ${CMAKE_SOURCE_DIR}/tools/iconpng/iconpng.cpp)
target_link_libraries(iconpng PRIVATE engine)
set(TN_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(ICON_PNG_ARGUMENTS "")
set(ICON_PNGS "")
foreach(size ${TN_ICON_SIZES})
  set(png ${PACKAGING_OUT}/icons/${size}x${size}/${TN_APP_ID}.png)
  file(MAKE_DIRECTORY ${PACKAGING_OUT}/icons/${size}x${size})
  list(APPEND ICON_PNG_ARGUMENTS ${size} ${png})
  list(APPEND ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(
  OUTPUT ${ICON_PNGS}
  # A sanitizer build also instruments the tool; what librsvg keeps until exit is no leak of ours.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:iconpng> ${ICON_SVG}
          ${ICON_PNG_ARGUMENTS}
  DEPENDS iconpng ${ICON_SVG}
  COMMENT "Drawing the icon at the hicolor sizes"
  VERBATIM)

# The manual page (with the version filled in) and the package's changelog, compressed as
# Debian installs them; the copyright file made from the licence texts.
set(TN_MAN_DATE ${TN_RELEASE_DATE})
configure_file(${PACKAGING_DIR}/tumbloq-ninja.6.in ${PACKAGING_OUT}/man/tumbloq-ninja.6 @ONLY)
configure_file(${PACKAGING_DIR}/changelog.in ${PACKAGING_OUT}/doc/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(COMPRESSED_DOCS "")
foreach(doc man/tumbloq-ninja.6 doc/changelog)
  add_custom_command(
    OUTPUT ${PACKAGING_OUT}/${doc}.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${PACKAGING_OUT}/${doc}
    DEPENDS ${PACKAGING_OUT}/${doc}
    VERBATIM)
  list(APPEND COMPRESSED_DOCS ${PACKAGING_OUT}/${doc}.gz)
endforeach()
add_custom_command(
  OUTPUT ${PACKAGING_OUT}/doc/copyright
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${PACKAGING_OUT}/doc/copyright
          -P ${PACKAGING_DIR}/copyright.cmake
  DEPENDS ${PACKAGING_DIR}/copyright.cmake ${PACKAGING_DIR}/copyright.in ${CMAKE_SOURCE_DIR}/LICENSE
          ${CMAKE_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt ${CMAKE_SOURCE_DIR}/LICENSES/ComicNeue.txt
  COMMENT "Writing the package's copyright file"
  VERBATIM)
add_custom_target(desktop_files ALL DEPENDS ${ICON_PNGS} ${COMPRESSED_DOCS} ${PACKAGING_OUT}/doc/copyright)

install(FILES ${PACKAGING_DIR}/${TN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PACKAGING_DIR}/${TN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${PACKAGING_OUT}/man/tumbloq-ninja.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING_OUT}/doc/changelog.gz ${PACKAGING_OUT}/doc/copyright DESTINATION ${TN_INSTALL_DOC_DIR})

# The Debian package: tumbloq-ninja_<version>_<arch>.deb, dependencies from the program's libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TN_PROGRAM_NAME})
set(CPACK_PACKAGE_VENDOR Tumbloq)
set(CPACK_PACKAGE_CONTACT "${TN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tap-to-jump ninja game with shuriken fights")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TN_PACKAGE_MAINTAINER}")
# The long description below the summary line (CPack puts the summary first and indents each line).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "In the gate run you tap to make a small ninja jump through the gaps of
black gates; every pair of gates passed earns a shuriken. In the arena the
ninja throws them at a monster by itself, with critical, poison and freezing
hits that drop coins and grapes. Coins buy shuriken upgrades in the forge,
grapes buy potions and hero skins in the laboratory. Everything is saved.")
include(CPack)

# The program and its tests are defined after this file is read, so the icon and the install test are tied
# to them at the end.
function(tn_tie_desktop_files_to_targets)
  target_sources(app PRIVATE ${ICON_SOURCES})
  if(TN_BUILD_TESTS)
    add_test(NAME install.InstalledGame
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install-test ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                     ${CMAKE_SOURCE_DIR} ${CMAKE_INSTALL_BINDIR})
    set_tests_properties(install.InstalledGame PROPERTIES
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
  endif()
endfunction()
cmake_language(DEFER CALL tn_tie_desktop_files_to_targets)
