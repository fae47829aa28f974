# Included by app/CMakeLists.txt. What a Windows program carries in itself: its version, its
# icon and the notification sound, as resources of the executable (vandrel.rc), and no console
# window of its own.
add_executable(vandrel-icon win32/IconFile.cpp)
target_link_libraries(vandrel-icon PRIVATE vandrel_qt)
set(icon ${CMAKE_CURRENT_BINARY_DIR}/win32/vandrel.ico)
add_custom_command(OUTPUT ${icon}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:vandrel-icon> ${icon}
  DEPENDS vandrel-icon COMMENT "Drawing the program's icon" VERBATIM)

string(REPLACE "." "," VANDREL_VERSION_COMMAS "${PROJECT_VERSION}.0.0")
string(REGEX MATCH "^[0-9]+,[0-9]+,[0-9]+,[0-9]+" VANDREL_VERSION_COMMAS "${VANDREL_VERSION_COMMAS}")
string(SUBSTRING "${VANDREL_RELEASE_DATE}" 0 4 VANDREL_RELEASE_YEAR)
set(VANDREL_ICON_FILE ${icon})
set(VANDREL_SOUND_FILE ${sound})
configure_file(win32/vandrel.rc.in ${CMAKE_CURRENT_BINARY_DIR}/win32/vandrel.rc @ONLY)
target_sources(vandrel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/win32/vandrel.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/win32/vandrel.rc PROPERTIES
  OBJECT_DEPENDS "${icon};${sound}")
set_target_properties(vandrel PROPERTIES WIN32_EXECUTABLE ON)
