# The programs the build runs to make some of the game's sources: tools/artc compiles the pictures,
# tools/fontbake bakes the bitmap fonts and tools/embed compiles files into the program. A cross build (the
# browser's) cannot run what its compiler makes, so it takes them from a build for this machine instead
# (cmake/platform/Web.cmake); every other build makes them here.
add_executable(artc ${CMAKE_SOURCE_DIR}/tools/artc/artc.cpp ${CMAKE_SOURCE_DIR}/tools/artc/ArtPicture.cpp)
target_link_libraries(artc PRIVATE pugixml::pugixml)
add_executable(fontbake ${CMAKE_SOURCE_DIR}/tools/fontbake/fontbake.cpp)
target_link_libraries(fontbake PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image)
add_executable(embed ${CMAKE_SOURCE_DIR}/tools/embed/embed.cpp)
