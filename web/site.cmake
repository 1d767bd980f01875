# Puts the page's site together: every file of PARTS copied into SITE, the page's own files with the build's
# name filled in where they say @TN_SITE_BUILD@, files no longer in PARTS taken out of SITE, and the offline
# worker (WORKER, a template) written as SITE/service-worker.js with the build's name and the list of its files
# and their SHA-256, so that the worker caches this build whole and nothing else.
#
# cmake -DPARTS=DIR -DSITE=DIR -DWORKER=web/service-worker.js -P web/site.cmake
#
# The build's name is a hash of every file of PARTS (names and contents), so a new build gets a new name, and
# the same files always the same one.
cmake_minimum_required(VERSION 3.25)
foreach(variable PARTS SITE WORKER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "site.cmake needs -D${variable}=...")
  endif()
endforeach()

set(worker_name service-worker.js)
file(GLOB_RECURSE parts LIST_DIRECTORIES false RELATIVE ${PARTS} ${PARTS}/*)
list(REMOVE_ITEM parts ${worker_name})
list(SORT parts)
if(NOT parts)
  message(FATAL_ERROR "site.cmake: ${PARTS} holds no files")
endif()

set(listing "")
foreach(part ${parts})
  file(SHA256 ${PARTS}/${part} digest)
  string(APPEND listing "${part} ${digest}\n")
endforeach()
string(SHA256 build "${listing}")
string(SUBSTRING ${build} 0 16 build)

# The page's own text files take the build's name; everything else is copied as it is.
file(MAKE_DIRECTORY ${SITE})
set(files_json "")
foreach(part ${parts})
  get_filename_component(folder ${SITE}/${part} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  if(part MATCHES "\\.(html|js|webmanifest)$")
    file(READ ${PARTS}/${part} text)
    string(REPLACE "@TN_SITE_BUILD@" "${build}" text "${text}")
    file(WRITE ${SITE}/${part}.new "${text}")
    file(COPY_FILE ${SITE}/${part}.new ${SITE}/${part} ONLY_IF_DIFFERENT)
    file(REMOVE ${SITE}/${part}.new)
  else()
    file(COPY_FILE ${PARTS}/${part} ${SITE}/${part} ONLY_IF_DIFFERENT)
  endif()
  file(SHA256 ${SITE}/${part} digest)
  if(files_json)
    string(APPEND files_json ",\n")
  endif()
  string(APPEND files_json "  [\"${part}\", \"${digest}\"]")
endforeach()

file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
foreach(file ${present})
  if(NOT file STREQUAL worker_name AND NOT file IN_LIST parts)
    file(REMOVE ${SITE}/${file})
  endif()
endforeach()

file(READ ${WORKER} worker)
string(REPLACE "@TN_SITE_BUILD@" "${build}" worker "${worker}")
string(REPLACE "@TN_SITE_FILES@" "[\n${files_json}\n]" worker "${worker}")
file(WRITE ${SITE}/${worker_name}.new "${worker}")
file(COPY_FILE ${SITE}/${worker_name}.new ${SITE}/${worker_name} ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/${worker_name}.new)
message(STATUS "The page's site is build ${build}: ${SITE}")
