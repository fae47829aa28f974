# The Windows program's files beside it in bin/, copied when the build is configured: the C++
# runtime of the compiler, Qt's libraries and the plugins of its Windows platform and style
# (and the offscreen platform of the build's own tools and tests). The build's programs, its
# tests and the program that is shipped all run from there.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The compiler's ${dll} is not to be found")
  endif()
  list(APPEND VANDREL_RUNTIME ${found})
endforeach()
set(qt_files bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll
  plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
  plugins/styles/qwindowsvistastyle.dll)
if(VANDREL_TESTS)
  list(APPEND qt_files bin/Qt6Test.dll)
endif()
foreach(file ${qt_files})
  get_filename_component(folder ${file} DIRECTORY)
  string(REGEX REPLACE "^(bin|plugins)/?" "" folder "${folder}")
  set(to ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder})
  file(MAKE_DIRECTORY ${to})
  get_filename_component(name ${file} NAME)
  file(COPY_FILE ${QT6_INSTALL_PREFIX}/${file} ${to}/${name} ONLY_IF_DIFFERENT)
endforeach()
foreach(file ${VANDREL_RUNTIME})
  get_filename_component(name ${file} NAME)
  file(COPY_FILE ${file} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name} ONLY_IF_DIFFERENT)
endforeach()

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # Built on Linux: the tests and the build's own helpers run under Wine, in the build's prefix.
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine
    ${PROJECT_SOURCE_DIR}/scripts/wine-run)
endif()
# Listed when ctest runs them, not by the build: a test's listing is a start of Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
