# yumbora_library(<target> SOURCES ... [LINK ...])
# One library per folder; headers are included from the repository root
# ("platform/foundation/RunLoop.h").
function(yumbora_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  if(ARG_LINK)
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
  endif()
endfunction()

# yumbora_test(<folder> SOURCES ... [LINK ...])
# One test executable per folder under tests/, labelled with the folder's path
# ("platform/ui" -> "platform-ui").
function(yumbora_test folder)
  if(NOT YUMBORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  string(REPLACE "/" "-" label ${folder})
  string(REPLACE "/" "_" name ${folder})
  set(target ${name}_tests)
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${label} ENVIRONMENT "YUMBORA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests"
    DISCOVERY_TIMEOUT 60)
endfunction()

# yumbora_fuzz(<name> SOURCES ... [LINK ...] [CORPUS dir])
# With YUMBORA_FUZZ (clang) a libFuzzer binary; otherwise a replay test that runs
# the same entry point over the seed corpus, so every test build exercises it.
function(yumbora_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS;LABEL" "SOURCES;LINK" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LINK})
  if(YUMBORA_FUZZ)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    if(YUMBORA_TESTS)
      add_test(NAME fuzz_replay_${name} COMMAND fuzz_${name} ${ARG_CORPUS})
      set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS ${ARG_LABEL})
    endif()
  endif()
endfunction()
