# cmake -DROOT=<repository> -DMANIFEST=<ui_layers.txt> -P check-ui-layers.cmake
#
# Fails when a file of a lower UI library includes a file of a higher one, when it includes a UI file that
# belongs to no library, or when a file under platform/ui is in no library. The manifest holds one line per
# file: "<rank> <library> <path below platform/ui>", lowest rank first.
cmake_minimum_required(VERSION 3.20)

if(NOT ROOT OR NOT MANIFEST)
  message(FATAL_ERROR "usage: cmake -DROOT=<repository> -DMANIFEST=<ui_layers.txt> -P check-ui-layers.cmake")
endif()

file(STRINGS ${MANIFEST} entries)
set(listed "")
foreach(entry IN LISTS entries)
  string(REPLACE " " ";" fields "${entry}")
  list(GET fields 0 rank)
  list(GET fields 1 library)
  list(GET fields 2 path)
  string(MAKE_C_IDENTIFIER "${path}" key)
  set(rank_${key} ${rank})
  set(library_${key} ${library})
  list(APPEND listed ${path})
endforeach()

set(problems "")
file(GLOB_RECURSE present RELATIVE ${ROOT}/platform/ui ${ROOT}/platform/ui/*.h ${ROOT}/platform/ui/*.cpp)
foreach(path IN LISTS present)
  if(NOT path IN_LIST listed)
    string(APPEND problems "  platform/ui/${path} belongs to no UI library\n")
  endif()
endforeach()

foreach(path IN LISTS listed)
  string(MAKE_C_IDENTIFIER "${path}" key)
  file(STRINGS ${ROOT}/platform/ui/${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/ui/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"platform/ui/([^\"]+)\".*$" "\\1" included "${line}")
    string(MAKE_C_IDENTIFIER "${included}" included_key)
    if(NOT DEFINED rank_${included_key})
      string(APPEND problems "  platform/ui/${path} includes platform/ui/${included}, which belongs to no UI library\n")
    elseif(rank_${included_key} GREATER rank_${key})
      string(APPEND problems
             "  platform/ui/${path} (${library_${key}}) includes platform/ui/${included} (${library_${included_key}})\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "UI layers out of order:\n${problems}")
endif()
list(LENGTH listed count)
message(STATUS "UI layers in order: ${count} files")
