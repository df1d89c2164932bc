# Installing the programs, and the Debian package made of the installation:
#   cmake --install <build> [--prefix <folder>]
#   cpack -G DEB --config <build>/CPackConfig.cmake     (scripts/package does both builds)
# The programs find their installed files (the help file) in share/lrx beside
# their own folder (the build keeps the same layout in <build>/share/lrx), and
# their sound module in the private folder lib/<multiarch>/lrx beside their
# own folder (in the build, beside the programs). They load it by that path:
# a private folder is on no loader path, so installing needs no ldconfig, and
# the programs need no RPATH (which the sanitizers' dlopen would not honour).
include(GNUInstallDirs)

if(CMAKE_LIBRARY_ARCHITECTURE)
  set(LRX_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/lrx)
else()
  set(LRX_PRIVATE_LIBDIR lib/lrx)
endif()
target_compile_definitions(lrx_platform_qt PRIVATE LRX_PRIVATE_LIBDIR="${LRX_PRIVATE_LIBDIR}")
install(TARGETS lrxppc lrxsp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS lrx-qtaudio LIBRARY DESTINATION ${LRX_PRIVATE_LIBDIR})
# A stripped installation (the package: CPACK_STRIP_FILES) keeps no .comment
# sections either, the compilers' version notes that strip leaves.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(f ${CMAKE_INSTALL_BINDIR}/lrxppc ${CMAKE_INSTALL_BINDIR}/lrxsp ${LRX_PRIVATE_LIBDIR}/liblrx-qtaudio.so)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${f}\"
                      RESULT_VARIABLE removed)
      if(NOT removed EQUAL 0)
        message(FATAL_ERROR \"objcopy could not remove the .comment section of \${f}\")
      endif()
    endforeach()
  endif()
")
install(FILES ${PROJECT_SOURCE_DIR}/resources/help/lexora.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/lrx)
# The demo library (docs/reading.md), for a learner to copy into the documents
# folder: the program itself never reads it here.
install(DIRECTORY ${LRX_DEMO_LIBRARY_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lrx/demo-library
        FILES_MATCHING PATTERN "*.lrx" PATTERN "*.mp3")

# The package's documents: the copyright and licences (the font block's glyphs
# come from Noto Sans CJK and DejaVu Sans), the changelog, the manual pages.
# Changelog and manual pages are compressed as Debian ships them.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/lrx)
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/package/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^lrx \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "resources/package/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()
set(package_docs)
foreach(doc changelog man/lrxppc.1 man/lrxsp.1)
  get_filename_component(name ${doc} NAME)
  set(source ${PROJECT_SOURCE_DIR}/resources/package/${doc})
  set(packed ${PROJECT_BINARY_DIR}/package-docs/${name}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package-docs
    COMMAND gzip -9 -n -c ${source} > ${packed}
    DEPENDS ${source} VERBATIM)
  list(APPEND package_docs ${packed})
endforeach()
add_custom_target(package-docs ALL DEPENDS ${package_docs})
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright ${PROJECT_BINARY_DIR}/package-docs/changelog.gz
        DESTINATION ${doc_dir})
install(FILES ${PROJECT_BINARY_DIR}/package-docs/lrxppc.1.gz ${PROJECT_BINARY_DIR}/package-docs/lrxsp.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
# The extended description (CPack adds the summary above it and indents it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Plays courseware files (.lrx) and unpacks courseware packages (.lrp) for
people learning a foreign language, with a Simplified Chinese interface.
The learning modes are reading, sentences with translations, listening
with follow-along recording, vocabulary with spaced repetition, exams with
spoken listening sections, and a dictionary with word look-up from every
page.

Two programs share one code base: lrxppc, for a mouse or touch screen with
a 480x536 page, and lrxsp, for the keys alone on a 320x240 screen.")
set(CPACK_PACKAGE_CONTACT "Courseware player maintainers <maintainers@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install step sees the real prefix (/usr) and installs below DESTDIR, so
# the desktop entries name /usr/bin.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The pages ask for a Song-style CJK face ("宋体"): Noto Serif CJK SC, else
# AR PL UMing; without a CJK face no Chinese text can be drawn. Qt's own texts
# (context menus) come in Chinese from qt6-translations-l10n; the libraries
# come from shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-arphic-uming, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, xdg-utils, shared-mime-info, desktop-file-utils")
include(CPack)
