# The browser's build (Emscripten): the libraries that scripts/web-deps built into build/web-deps/prefix, the
# flags every object and the page's program need, and the build-time programs taken from a build for this
# machine.

find_package(SDL2 2.0.18 CONFIG)
if(NOT SDL2_FOUND)
  message(FATAL_ERROR "The browser's libraries are missing: run scripts/web-deps, which builds them into "
                      "build/web-deps/prefix (the web preset looks there).")
endif()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)

# Built static, the add-ons define only their -static targets.
set(TN_ENGINE_PUBLIC_LIBRARIES SDL2::SDL2 SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static)
set(TN_ENGINE_PRIVATE_LIBRARIES SDL2_image::SDL2_image-static pugixml::pugixml)

# Emscripten's own SDL 1 headers and JavaScript stay out (the prefix's SDL2 is used); the game catches
# exceptions, which Emscripten's default turns into aborts.
add_compile_options(-sUSE_SDL=0 -fexceptions)
add_link_options(-sUSE_SDL=0 -fexceptions)

# emcc's JavaScript optimizer needs Debian's node modules (acorn), where this machine's node does not look by
# itself: every link is given them, however the build is started (the preset also sets NODE_PATH).
if(EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# The build-time programs: from TN_HOST_TOOLS_DIR when it names a build that has them (build/dev, say), else
# built for this machine in host-tools/ of this build folder by its own compiler, from the same sources.
include(ExternalProject)
set(TN_HOST_TOOLS_DIR "" CACHE PATH "A build folder for this machine holding artc, fontbake and embed")
set(host_tools artc fontbake embed)
if(TN_HOST_TOOLS_DIR)
  set(host_tools_dir ${TN_HOST_TOOLS_DIR})
  foreach(tool ${host_tools})
    if(NOT EXISTS ${host_tools_dir}/${tool})
      message(FATAL_ERROR "TN_HOST_TOOLS_DIR=${TN_HOST_TOOLS_DIR} has no ${tool}: build it there first "
                          "(cmake --build ${TN_HOST_TOOLS_DIR} --target ${host_tools}).")
    endif()
  endforeach()
else()
  set(host_tools_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(host_tool_files "")
  foreach(tool ${host_tools})
    list(APPEND host_tool_files ${host_tools_dir}/${tool})
  endforeach()
  # The host build sees none of the page's pkg-config folders; it finds Debian's libraries as a desktop
  # build does.
  ExternalProject_Add(host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${host_tools_dir}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH
                      ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G Ninja -DTN_HOST_TOOLS_ONLY=ON
                      -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${host_tools}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_tool_files}
    USES_TERMINAL_BUILD ON)
endif()
foreach(tool ${host_tools})
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${host_tools_dir}/${tool})
  if(TARGET host_tools)
    add_dependencies(${tool} host_tools)
  endif()
endforeach()

# webicon draws the page's icons (web/icons, librsvg and cairo as on the desktop), built for this machine as the
# other build-time programs are.
set(TN_WEB_ICON_TOOL ${CMAKE_BINARY_DIR}/web-icon-tool/webicon)
# The art's night colour (the icon's outlines), behind the maskable icon; the manifest names it too.
set(TN_WEB_ICON_BACKGROUND "#1d1a2b")
ExternalProject_Add(web_icon_tool
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/web/icons
  BINARY_DIR ${CMAKE_BINARY_DIR}/web-icon-tool
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH
                    ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G Ninja -DCMAKE_BUILD_TYPE=Release
                    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${TN_WEB_ICON_TOOL}
  USES_TERMINAL_BUILD ON)

# SDL2's audio calls these from JavaScript, so they must be in the page's runtime (a `$` does not survive
# CMake's command line, hence the file).
set(TN_WEB_LIBRARY_FUNCTIONS ${CMAKE_BINARY_DIR}/generated/web/library-functions.txt)
file(CONFIGURE OUTPUT ${TN_WEB_LIBRARY_FUNCTIONS} CONTENT "$autoResumeAudioContext\n$dynCall\n" @ONLY)

# The page's program: `target`.js (the runtime), .wasm (the game) and .data (the sounds, found under
# /sounds as the desktop finds them in its data folder). The page itself is web/.
# The JavaScript halves of the browser's own sources lie beside them in the web/ folders.
function(tn_web_program target)
  file(GLOB_RECURSE sounds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/sounds/*.mp3)
  file(GLOB_RECURSE js_libraries CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.js)
  list(FILTER js_libraries INCLUDE REGEX "/web/[^/]*\\.js$")
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS "${sounds};${js_libraries};${TN_WEB_LIBRARY_FUNCTIONS}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TN_WEB_LIBRARY_FUNCTIONS}"
    # The game's entry, and the browser's back handed over by the page's shell.
    "-sEXPORTED_FUNCTIONS=_main,_tn_page_back"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/sounds@/sounds")
  foreach(library ${js_libraries})
    target_link_options(${target} PRIVATE "SHELL:--js-library ${library}")
  endforeach()

  # The site: one folder of static files that any web server can serve (scripts/web serves it). Its files are
  # gathered in site-parts/ first: the page (web/), the icons drawn from the game's icon, the program; then
  # web/site.cmake writes site/ from them with the build's name filled in and the offline worker that caches
  # exactly these files.
  set(site ${CMAKE_BINARY_DIR}/site)
  set(parts ${CMAKE_BINARY_DIR}/site-parts)
  set(page_files ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/shell.js
    ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest)
  set(worker ${CMAKE_SOURCE_DIR}/web/service-worker.js)
  set(icon ${CMAKE_SOURCE_DIR}/packaging/io.github.tumbloq.TumbloqNinja.svg)

  # The manifest's icons, drawn at build time from the game's icon: 192 and 512 px as it is, and a maskable
  # 512 px one with the icon at 72 % of the side on the art's night colour (the manifest's background), so that
  # the plate's corners and the headband's tails stay inside the inner circle a launcher may cut out.
  set(icon_pngs ${parts}/icon-192.png ${parts}/icon-512.png ${parts}/icon-maskable-512.png)
  add_custom_command(
    OUTPUT ${icon_pngs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${parts}
    COMMAND ${TN_WEB_ICON_TOOL} ${icon} 192 ${parts}/icon-192.png
    COMMAND ${TN_WEB_ICON_TOOL} ${icon} 512 ${parts}/icon-512.png
    COMMAND ${TN_WEB_ICON_TOOL} ${icon} 512 ${parts}/icon-maskable-512.png --maskable ${TN_WEB_ICON_BACKGROUND} 72
    DEPENDS web_icon_tool ${TN_WEB_ICON_TOOL} ${icon}
    COMMENT "Drawing the page's icons"
    VERBATIM)

  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${parts}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${parts}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${icon} ${parts}/icon.svg
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:${target}>/${target}.js
            $<TARGET_FILE_DIR:${target}>/${target}.wasm $<TARGET_FILE_DIR:${target}>/${target}.data ${parts}/
    COMMAND ${CMAKE_COMMAND} -DPARTS=${parts} -DSITE=${site} -DWORKER=${worker}
            -P ${CMAKE_SOURCE_DIR}/web/site.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
    DEPENDS ${target} ${page_files} ${worker} ${icon} ${icon_pngs} ${CMAKE_SOURCE_DIR}/web/site.cmake
    COMMENT "Putting the page's files into ${site}"
    VERBATIM)
  add_custom_target(web_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
endfunction()
