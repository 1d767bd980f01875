# Writes the Debian machine-readable copyright file of the package from the licence texts of the source, so
# that each text has one copy: packaging/copyright.in (the Files paragraphs), then the Expat (MIT) text of
# LICENSE, the CC BY 4.0 text of LICENSES/CC-BY-4.0.txt and the font's SIL OFL paragraph of
# LICENSES/ComicNeue.txt.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P packaging/copyright.cmake

# A licence text as the continuation lines of a License field: one space in front, " ." for a blank line.
function(as_field_text text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(result "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+$" "" line "${line}")
    if(line STREQUAL "")
      string(APPEND result " .\n")
    else()
      string(APPEND result " ${line}\n")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE_DIR}/packaging/copyright.in header)
file(READ ${SOURCE_DIR}/LICENSE mit)
file(READ ${SOURCE_DIR}/LICENSES/CC-BY-4.0.txt ccby)
file(READ ${SOURCE_DIR}/LICENSES/ComicNeue.txt font)

# The font's own copyright file holds the OFL as its "License: SIL-OFL-1.1" paragraph.
string(FIND "${font}" "\nLicense: SIL-OFL-1.1\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "LICENSES/ComicNeue.txt has no License: SIL-OFL-1.1 paragraph")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${font}" ${start} -1 ofl)
string(FIND "${ofl}" "\n\n" end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${ofl}" 0 ${end} ofl)
endif()

as_field_text("${mit}" mit_field)
as_field_text("${ccby}" ccby_field)
string(REGEX REPLACE "^License: SIL-OFL-1.1\n" "" ofl_text "${ofl}")

file(WRITE ${OUTPUT}.tmp "${header}License: OFL-1.1\n${ofl_text}\n\nLicense: Expat\n${mit_field}\nLicense: CC-BY-4.0\n${ccby_field}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
