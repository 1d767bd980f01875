# The sounds: the committed MP3 clips of sounds/ are copied next to the program in the build folder and
# installed into the data folder (share/tumbloq-ninja/sounds/), two of the places the game looks for them. tools/soundsynth is the synthesizer that made them
# (tools/soundsynth/make-sounds writes and encodes them again) and soundmeasure the meter that make-sounds and
# sound-report use; they are built here so that they keep compiling, but the game does not need them.
if(NOT EMSCRIPTEN)
  add_executable(soundsynth ${CMAKE_SOURCE_DIR}/tools/soundsynth/soundsynth.cpp)
  add_executable(soundmeasure ${CMAKE_SOURCE_DIR}/tools/soundsynth/soundmeasure.cpp)
endif()

file(GLOB_RECURSE SOUND_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/sounds/*.mp3)
list(SORT SOUND_FILES)
set(SOUND_OUTPUTS "")
foreach(sound ${SOUND_FILES})
  get_filename_component(sound_folder ${CMAKE_BINARY_DIR}/${sound} DIRECTORY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${sound}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sound_folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${sound} ${CMAKE_BINARY_DIR}/${sound}
    DEPENDS ${CMAKE_SOURCE_DIR}/${sound}
    VERBATIM)
  list(APPEND SOUND_OUTPUTS ${CMAKE_BINARY_DIR}/${sound})
endforeach()
add_custom_target(game_sounds ALL DEPENDS ${SOUND_OUTPUTS} COMMENT "Copying the sounds next to the program")

install(DIRECTORY ${CMAKE_SOURCE_DIR}/sounds DESTINATION ${TN_INSTALL_DATA_DIR} FILES_MATCHING PATTERN "*.mp3")

# The program and the tests are defined after this file is read, so they are tied to the sounds at the end.
function(tn_tie_sounds_to_targets)
  if(TARGET tumbloq-ninja)
    add_dependencies(tumbloq-ninja game_sounds)
  endif()
  # The game's tests play the committed clips straight from the source tree.
  if(TARGET game_tests)
    target_compile_definitions(game_tests PRIVATE TN_SOUNDS_SOURCE_FOLDER="${CMAKE_SOURCE_DIR}/")
  endif()
  # So does the sound player's benchmark.
  if(TARGET benchmarks)
    target_compile_definitions(benchmarks PRIVATE TN_SOUNDS_SOURCE_FOLDER="${CMAKE_SOURCE_DIR}/")
  endif()
endfunction()
cmake_language(DEFER CALL tn_tie_sounds_to_targets)
