# Tools for the people who draw the art; not part of the game, and not of the browser's build.
if(EMSCRIPTEN)
  return()
endif()
find_package(Freetype REQUIRED)
add_executable(textpath tools/textpath/textpath.cpp)
target_link_libraries(textpath PRIVATE Freetype::Freetype)
