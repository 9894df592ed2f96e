# What keeps the build fast as the code grows. Each lever can be turned off to compare.
option(YUMBORA_UNITY "Compile each target's sources in batches (unity build)" ON)
option(YUMBORA_PCH "Precompile the heavy, stable headers of every target" ON)
set(YUMBORA_UNITY_BATCH 8 CACHE STRING "Sources compiled together in one unity batch")
set(YUMBORA_LINKER "mold" CACHE STRING "Linker for -fuse-ld (mold, lld, or empty for the default)")
option(YUMBORA_FULL_DEBUG_INFO "Full debug information in the sanitizer build (for a debugger)" OFF)

if(YUMBORA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${YUMBORA_UNITY_BATCH})
endif()

# Each library is a thin archive that names its objects instead of holding a second copy of them.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

if(YUMBORA_LINKER)
  find_program(YUMBORA_LINKER_PROGRAM NAMES ${YUMBORA_LINKER} ld.${YUMBORA_LINKER})
  if(YUMBORA_LINKER_PROGRAM)
    add_link_options(-fuse-ld=${YUMBORA_LINKER})
  endif()
endif()

# The sanitizer build needs file and line in its stack traces, not full debug information,
# which made up most of each object and most of each link.
if(YUMBORA_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT YUMBORA_FULL_DEBUG_INFO)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(CMAKE_C_FLAGS_DEBUG "-gline-tables-only")
    set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")
  else()
    set(CMAKE_C_FLAGS_DEBUG "-g1")
    set(CMAKE_CXX_FLAGS_DEBUG "-g1")
  endif()
  # Every test program links the whole app: position-dependent test programs need no table of run-time
  # relocations, and compressed line tables keep their traces, so each program takes about a third less disk.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# ccache can cache compiles that use a precompiled header only when told to ignore its
# time stamps and defines.
if(CCACHE_PROGRAM AND YUMBORA_PCH)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

set(YUMBORA_PCH_HEADERS
  <algorithm> <chrono> <functional> <map> <memory> <optional> <string> <unordered_map> <variant> <vector>
  <nlohmann/json.hpp>)
set(YUMBORA_TEST_PCH_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# yumbora_speed_up(<target> [TEST]): the precompiled headers of a library, or of a test.
function(yumbora_speed_up target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(NOT YUMBORA_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${YUMBORA_PCH_HEADERS})
  if(ARG_TEST)
    target_precompile_headers(${target} PRIVATE ${YUMBORA_TEST_PCH_HEADERS})
  endif()
endfunction()
