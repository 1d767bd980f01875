# A computer's build: Debian's libraries, found as the system has them, and the build-time programs made here.

# SDL 2.0.18 brought SDL_RenderGeometry, which every frame is drawn with.
find_package(SDL2 2.0.18 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)

set(TN_ENGINE_PUBLIC_LIBRARIES SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
set(TN_ENGINE_PRIVATE_LIBRARIES SDL2_image::SDL2_image pugixml::pugixml SQLite::SQLite3 PkgConfig::RSVG
  Threads::Threads)

include(${CMAKE_CURRENT_LIST_DIR}/BuildTools.cmake)
