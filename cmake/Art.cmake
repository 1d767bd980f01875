# The art: every SVG under assets/ compiled into the program by tools/artc (cmake/platform/BuildTools.cmake)
# as game::art::<Class> constants.

file(GLOB_RECURSE ART_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/assets/*.svg)
list(SORT ART_FILES)
set(ART_OUTPUTS ${GENERATED_DIR}/art/ArtClasses.h ${GENERATED_DIR}/art/ArtClasses.cpp)
add_custom_command(
  OUTPUT ${ART_OUTPUTS}
  COMMAND artc ${GENERATED_DIR} ${CMAKE_SOURCE_DIR} ${ART_FILES}
  DEPENDS artc ${ART_FILES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Compiling the pictures of assets/ into the program"
  VERBATIM)
list(APPEND GAME_GENERATED_SOURCES ${GENERATED_DIR}/art/ArtClasses.cpp)
