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
  yumbora_speed_up(${target})
endfunction()

# yumbora_test(<folder> SOURCES ... [LINK ...] [SHARDS n])
# One test executable per folder under tests/, labelled with the folder's path
# ("platform/ui" -> "platform-ui"). ctest runs the whole executable as one entry, or as n
# entries that split its cases between them (GoogleTest's sharding), so start-up and the
# leak check at exit are paid once per entry, not once per case. Every case still reports
# by name: a failing entry prints its failed cases, and each entry writes a JUnit file to
# <build>/test-results/.
function(yumbora_test folder)
  if(NOT YUMBORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LINK" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  string(REPLACE "/" "-" label ${folder})
  string(REPLACE "/" "_" name ${folder})
  set(target ${name}_tests)
  # Every test program carries the one list of leaks that are not ours.
  add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/LeakSuppressions.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE YUMBORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  yumbora_speed_up(${target} TEST)
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(ARG_SHARDS EQUAL 1)
      set(entry ${target})
    else()
      set(entry ${target}.${shard})
    endif()
    add_test(NAME ${entry}
      COMMAND ${target} --gtest_brief=1 --gtest_output=xml:${PROJECT_BINARY_DIR}/test-results/${entry}.xml)
    set_tests_properties(${entry} PROPERTIES
      LABELS ${label}
      TIMEOUT 1800
      ENVIRONMENT "YUMBORA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# yumbora_fuzz(<name> SOURCES ... [LINK ...] [CORPUS dir] [LABEL label] [ROUNDS n] [MAX_LEN bytes] [DICT file]
#              [FLAGS libFuzzer flags...])
# With YUMBORA_FUZZ (clang) a libFuzzer binary; otherwise a replay test that runs
# the same entry point over the seed corpus, so every test build exercises it.
# MAX_LEN is the largest input the target's bytes can really be (libFuzzer's own default is 4,096), DICT a
# dictionary of the keys and words its format uses, FLAGS any other libFuzzer flags; scripts/run-fuzzers passes them.
function(yumbora_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS;LABEL;ROUNDS;MAX_LEN;DICT;TIMEOUT" "SOURCES;LINK;FLAGS" ${ARGN})
  if(NOT ARG_ROUNDS)
    set(ARG_ROUNDS 20000)
  endif()
  # ctest's time for the replay; its mutations stop a minute before it, so a busy machine ends the replay early
  # (having run every seed) rather than past the timeout.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  math(EXPR replay_seconds "${ARG_TIMEOUT} - 60")
  add_executable(fuzz_${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/LeakSuppressions.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LINK})
  if(YUMBORA_FUZZ)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    # A harness may give libFuzzer a mutator of its own.
    target_compile_definitions(fuzz_${name} PRIVATE YUMBORA_LIBFUZZER=1)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers fuzz_${name})
    # scripts/run-fuzzers starts each target from its seed corpus.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}.seeds "${ARG_CORPUS}")
    set(flags "")
    # Inputs may take the target's whole length at once: libFuzzer's own length control would otherwise
    # grow them from 4 KB by a few bytes at a time and never reach the sizes the app takes in a run.
    if(ARG_MAX_LEN)
      string(APPEND flags "-max_len=${ARG_MAX_LEN}\n")
      if(NOT "-len_control=0" IN_LIST ARG_FLAGS)
        string(APPEND flags "-len_control=0\n")
      endif()
    endif()
    if(ARG_DICT)
      string(APPEND flags "-dict=${ARG_DICT}\n")
    endif()
    foreach(flag ${ARG_FLAGS})
      string(APPEND flags "${flag}\n")
    endforeach()
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}.flags "${flags}")
  else()
    target_sources(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    if(YUMBORA_TESTS)
      add_test(NAME fuzz_replay_${name}
        COMMAND fuzz_${name} --rounds=${ARG_ROUNDS} --time-limit=${replay_seconds} ${ARG_CORPUS})
      set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
    endif()
  endif()
endfunction()
