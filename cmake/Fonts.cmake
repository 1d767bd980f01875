# The game's fonts. Six bitmap fonts are baked at build time from Comic Neue Bold (Debian's
# fonts-comic-neue, SIL Open Font License) by our own tool `fontbake` into BMFont XML with an atlas PNG;
# `embed` then compiles those files and the TrueType font of the HTML labels into the program as
# `game::fonts` constants (header "fonts/GameFonts.h").
#
# A style's size is the em of its glyphs in logical units, as the font's `size` (its point size) is in
# atlas pixels. Line heights are chosen so that the em comes out at about twice the size of the styles that
# use the font (textures are drawn at twice the logical size); outlines are in atlas pixels.

set(GAME_FONT_FILE /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf)
if(NOT EXISTS ${GAME_FONT_FILE})
  message(FATAL_ERROR "Missing ${GAME_FONT_FILE}: install the Debian package fonts-comic-neue "
                      "(scripts/install-deps does).")
endif()

set(FONT_DIR ${GENERATED_DIR}/fonts)
file(MAKE_DIRECTORY ${FONT_DIR})

# name | line height | fill (top[,middle],bottom) | outline | shadow | further fontbake arguments
# The critical numbers must look hot and heavy next to the normal ones: a three-colour fill from pale yellow
# through yellow to red, a dark red rim inside a thicker outline, and around the outline a pale yellow halo
# so that they stand out on the red sky (and the darkest skies) as well as on the pale ones.
set(GAME_BITMAP_FONTS
  "GameText|80|#ffffff,#ffe7a3|4|3|--line-advance|66"
  "normalDmgFont|80|#ffffff,#ffe23d|5|3|"
  "critDmgFont|120|#fffbd0,#ffd319,#e3200b|13|6|--bold|--rim|5|--rim-color|#a01402|--halo|3|--halo-color|#fff0b0"
  "poisonDmgFont|126|#e2ff7a,#35c23a|7|4|"
  "seedsFont|80|#f6dcff,#a552e6|5|3|"
  "fireballFont|80|#fff27a,#ff6a12|5|3|")
set(GAME_FONT_OUTLINE_COLOR "#1d1a2b")

# A sanitizer build also instruments the tools; what SDL keeps until exit is no leak of ours.
set(FONT_TOOL_ENV ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)

set(EMBED_ARGUMENTS "")
set(EMBED_INPUTS "")
foreach(spec ${GAME_BITMAP_FONTS})
  string(REPLACE "|" ";" fields "${spec}")
  list(GET fields 0 name)
  list(GET fields 1 line_height)
  list(GET fields 2 fill)
  list(GET fields 3 outline)
  list(GET fields 4 shadow)
  list(SUBLIST fields 5 -1 extra_args) # every further field is one more argument of fontbake
  add_custom_command(
    OUTPUT ${FONT_DIR}/${name}.xml ${FONT_DIR}/${name}.png
    COMMAND ${FONT_TOOL_ENV} $<TARGET_FILE:fontbake> --font ${GAME_FONT_FILE} --name ${name}
            --line-height ${line_height} --fill ${fill} --outline ${outline}
            --outline-color ${GAME_FONT_OUTLINE_COLOR} --shadow ${shadow} ${extra_args} --chars 32-126
            --xml ${FONT_DIR}/${name}.xml --png ${FONT_DIR}/${name}.png
    DEPENDS fontbake ${GAME_FONT_FILE}
    COMMENT "Baking the bitmap font ${name}"
    VERBATIM)
  # Constant names: GameText -> GameTextFontXml, normalDmgFont -> NormalDmgFontXml.
  string(REGEX REPLACE "Font$" "" stem "${name}")
  string(SUBSTRING "${stem}" 0 1 first)
  string(TOUPPER "${first}" first)
  string(SUBSTRING "${stem}" 1 -1 rest)
  list(APPEND EMBED_ARGUMENTS ${first}${rest}FontXml=${FONT_DIR}/${name}.xml
                              ${first}${rest}FontTexture=${FONT_DIR}/${name}.png)
  list(APPEND EMBED_INPUTS ${FONT_DIR}/${name}.xml ${FONT_DIR}/${name}.png)
endforeach()

add_custom_command(
  OUTPUT ${FONT_DIR}/GameFonts.h ${FONT_DIR}/GameFonts.cpp
  COMMAND ${FONT_TOOL_ENV} $<TARGET_FILE:embed> --namespace game::fonts --header ${FONT_DIR}/GameFonts.h
          --source ${FONT_DIR}/GameFonts.cpp --include fonts/GameFonts.h ${EMBED_ARGUMENTS}
          Komika_display=${GAME_FONT_FILE}
  DEPENDS embed ${EMBED_INPUTS} ${GAME_FONT_FILE}
  COMMENT "Compiling the fonts into the program"
  VERBATIM)

list(APPEND GAME_GENERATED_SOURCES ${FONT_DIR}/GameFonts.h ${FONT_DIR}/GameFonts.cpp)

# The engine's text tests read the same fonts; the test target exists only once the top file is done.
function(tn_fonts_for_engine_tests)
  if(TARGET engine_tests)
    target_sources(engine_tests PRIVATE ${FONT_DIR}/GameFonts.h ${FONT_DIR}/GameFonts.cpp)
    target_include_directories(engine_tests PRIVATE ${GENERATED_DIR})
  endif()
endfunction()
cmake_language(DEFER CALL tn_fonts_for_engine_tests)

# Renders a sample sheet of every font and text style: fontsheet OUT.png (a computer's tool).
if(NOT EMSCRIPTEN)
  add_executable(fontsheet EXCLUDE_FROM_ALL tools/fontsheet/fontsheet.cpp)
  target_link_libraries(fontsheet PRIVATE game)
endif()
