# Installing the programs, and the Debian package made of the installation:
#   cmake --install <build> [--prefix <folder>]
#   cpack -G DEB --config <build>/CPackConfig.cmake     (scripts/package does both builds)
# The programs find their installed files (the help file) in share/lrx beside
# their own folder (the build keeps the same layout in <build>/share/lrx), and
# their sound module in lib/lrx (in the build, beside the programs).
include(GNUInstallDirs)

install(TARGETS lrxppc lrxsp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound module, which the programs load from lib/lrx beside their folder.
install(TARGETS lrx-qtaudio LIBRARY DESTINATION lib/lrx)
install(FILES ${PROJECT_SOURCE_DIR}/resources/help/lexora.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/lrx)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/embed/APPICON_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME lrx.png)
endforeach()
# The desktop entries name the installed programs by their full path, so they
# are written at install time, for the prefix installed to.
install(CODE "
  execute_process(COMMAND \"$<TARGET_FILE:make-desktop-files>\"
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\"
                          \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
                  RESULT_VARIABLE written)
  if(NOT written EQUAL 0)
    message(FATAL_ERROR \"make-desktop-files failed\")
  endif()
  message(STATUS \"Installing: desktop entries and MIME package under \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lrx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Courseware player for learning foreign languages (Chinese interface)")
set(CPACK_PACKAGE_CONTACT "Courseware player maintainers <maintainers@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install step sees the real prefix (/usr) and installs below DESTDIR, so
# the desktop entries name /usr/bin.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (context menus) in Chinese; the libraries come from shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-cjk, pulseaudio | pipewire-pulse, xdg-utils, shared-mime-info, desktop-file-utils")
include(CPack)
