# One static library per layer, each compiled against an include root that
# holds only the folders the layer may use (docs/architecture.md, "Layers"):
# a header of a higher layer is not found, so an upward include does not
# build. The include roots are folders of links under <build>/layers. In
# every root, platform/ holds the platform interfaces alone (a link to each
# of their headers): the back-ends' folders platform/qt and platform/fake are
# found only by the back-end itself and by the apps, tests, benchmarks and
# fuzz targets, which use the whole tree.
#
#   lrx_layer(<folder> USES <folder>... SOURCES <file>...)
#     makes lrx_<folder> from the listed sources of <folder>.
#   lrx_backend_root(<back-end> <variable>)
#     makes the include root of platform/<back-end> (engine, the platform
#     interfaces and the back-end's own folder) and names it in <variable>.

file(GLOB LRX_PLATFORM_HEADERS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/platform
  ${PROJECT_SOURCE_DIR}/platform/*.h)

# <root>/platform: a folder of links to the interface headers and to the
# folders of the back-ends named after the root.
function(lrx_platform_folder root)
  set(dir ${root}/platform)
  # A build tree made before the back-ends had roots of their own links the
  # whole source folder here; links are never written through it.
  if(IS_SYMLINK ${dir})
    file(REMOVE ${dir})
  endif()
  file(MAKE_DIRECTORY ${dir})
  foreach(header ${LRX_PLATFORM_HEADERS})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/platform/${header} ${dir}/${header} SYMBOLIC)
  endforeach()
  foreach(backend ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/platform/${backend} ${dir}/${backend} SYMBOLIC)
  endforeach()
endfunction()

function(lrx_layer folder)
  cmake_parse_arguments(L "" "" "USES;SOURCES" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  foreach(dir ${folder} ${L_USES})
    if(dir STREQUAL "platform")
      lrx_platform_folder(${root})
    else()
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  list(TRANSFORM L_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/${folder}/)
  add_library(lrx_${folder} STATIC ${L_SOURCES})
  target_include_directories(lrx_${folder} PRIVATE ${root})
  target_link_libraries(lrx_${folder} PRIVATE PkgConfig::MAD Threads::Threads)
endfunction()

function(lrx_backend_root backend variable)
  set(root ${PROJECT_BINARY_DIR}/layers/platform-${backend})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/engine ${root}/engine SYMBOLIC)
  lrx_platform_folder(${root} ${backend})
  set(${variable} ${root} PARENT_SCOPE)
endfunction()

lrx_layer(engine SOURCES
  CoursewareFile.cpp CoursewarePackage.cpp ExamCourseware.cpp FileIO.cpp FileMove.cpp LineLayout.cpp
  ListeningCourseware.cpp PageCache.cpp Random.cpp TextCourseware.cpp TextCoursewareLayout.cpp
  VocabularyCourseware.cpp WordIndex.cpp WordList.cpp)

# The platform interfaces; the back-ends (platform/fake, platform/qt) are
# libraries of their own.
lrx_layer(platform USES engine SOURCES
  Canvas.cpp HandOver.cpp Platform.cpp Resources.cpp Surface.cpp TextAroundMark.cpp WaveQueue.cpp XdgFileTypes.cpp)

lrx_layer(media USES engine platform SOURCES
  AudioSource.cpp BitmapFont.cpp CanvasTextMeasurer.cpp HelpTopic.cpp Mp3Source.cpp PhoneticFontBlock.cpp
  Picture.cpp RecordingSession.cpp WaveFileSource.cpp WavePlayer.cpp WaveRecorder.cpp)

lrx_layer(modes USES engine platform media SOURCES
  AppContext.cpp ConfigFile.cpp CoursewareCatalog.cpp CoursewareRef.cpp DictionaryOrder.cpp DictionaryPaint.cpp
  DictionaryView.cpp ExamPaint.cpp ExamPlayback.cpp ExamView.cpp FailedSaves.cpp GlobalCommands.cpp HomeView.cpp
  InterfaceTexts.cpp KeypadLayouts.cpp ListSource.cpp ListeningPaint.cpp ListeningPlayback.cpp
  ListeningView.cpp LookupOverlay.cpp ModeFramework.cpp ModeViews.cpp OpenCourseware.cpp PageDrawing.cpp
  Profile.cpp QuickList.cpp ReadingLists.cpp ReadingView.cpp ScreenLayouts176.cpp ScreenLayouts240.cpp
  SerialNumber.cpp ShellServices.cpp StartUp.cpp StorageSearch.cpp ViewLayouts.cpp VocabularyGeometry.cpp
  VocabularyPage.cpp VocabularyView.cpp WebLinks.cpp)

lrx_layer(shell USES engine platform media modes SOURCES
  AudioGlue.cpp CoursewareListDialog.cpp DialogTemplates.cpp DictionarySettingsDialog.cpp FullScreen.cpp
  ListChooserDialog.cpp ListeningSettingsDialog.cpp MainWindow.cpp MenuBars.cpp MenuTemplates.cpp
  ModalDialog.cpp PictureGlue.cpp PlatformGlue.cpp PowerNotifications.cpp Program.cpp ProgramFileTypes.cpp
  ProgramShell.cpp ReadingSettingsDialog.cpp ScrollBarGlue.cpp ShellState.cpp Title.cpp UnpackingDialog.cpp
  WordIndexGlue.cpp)

# The program without a platform back-end, as the back-ends, the programs,
# the tests and the tools link it: the layers in plain downward order, each
# before the layers it uses, so that a layer needing a symbol of a layer above
# it does not link. The modes reach the shell through the interface they own
# (modes/ShellServices.h), which the shell installs at start-up.
add_library(lrx_core INTERFACE)
target_include_directories(lrx_core INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(lrx_core INTERFACE lrx_shell lrx_modes lrx_media lrx_platform lrx_engine lrx_resources
  PkgConfig::MAD Threads::Threads)

if(LRX_BUILD_TESTS)
  # The layer rule over every header, and no include cycle across folders.
  add_test(NAME layer_includes COMMAND ${PROJECT_SOURCE_DIR}/tools/layer-includes ${PROJECT_SOURCE_DIR})
  add_test(NAME layer_cycles COMMAND ${PROJECT_SOURCE_DIR}/tools/layer-includes --cycles ${PROJECT_SOURCE_DIR})
endif()
