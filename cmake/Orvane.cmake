# Build helpers shared by every folder: warnings, sanitizers, ccache, and one way each
# to declare a test, a benchmark and a fuzz target.

find_program(ORVANE_CCACHE ccache)
if(ORVANE_CCACHE)
  # Precompiled headers are cached only with this sloppiness (ccache's own rule).
  set(ORVANE_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${ORVANE_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${ORVANE_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVANE_CCACHE_LAUNCHER})
endif()

if(ORVANE_SANITIZE)
  add_compile_options(-fsanitize=${ORVANE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ORVANE_SANITIZE})
endif()

if(ORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
  set(ORVANE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
endif()

if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Warnings for our own targets (third-party code is not ours to fix).
function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<BOOL:${ORVANE_WERROR}>:-Werror>)
endfunction()

# orvane_add_test(name SOURCES ... [LIBS ...] [LABELS ...])
# A GoogleTest program; each test case becomes a CTest test carrying LABELS.
# Label "threaded" puts a test into the ThreadSanitizer run; with ORVANE_ONLY_THREADED_TESTS
# (the tsan preset) only such programs are built.
function(orvane_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  if(ORVANE_ONLY_THREADED_TESTS AND NOT "threaded" IN_LIST T_LABELS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  orvane_warnings(${name})
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${T_LABELS}"
    DISCOVERY_TIMEOUT 120)
endfunction()

# orvane_add_bench(name SOURCES ... [LIBS ...])
function(orvane_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ORVANE_BUILD_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  orvane_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ORVANE_BENCHES ${name})
endfunction()

# orvane_add_fuzzer(name SOURCES ... [LIBS ...] [CORPUS dir])
# A libFuzzer target, built only in the fuzz preset. CORPUS is its seed folder in the
# source tree; scripts/fuzz runs every target on its seeds for a bounded time.
function(orvane_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT ORVANE_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  orvane_warnings(${name})
  if(NOT F_CORPUS)
    set(F_CORPUS "")
  endif()
  set_property(GLOBAL APPEND PROPERTY ORVANE_FUZZERS "${name}|${F_CORPUS}")
endfunction()

# Writes the list of fuzz targets and their seed folders for scripts/fuzz and adds
# the target "fuzzers" that builds them all.
function(orvane_finish_fuzzers)
  if(NOT ORVANE_FUZZ)
    return()
  endif()
  get_property(entries GLOBAL PROPERTY ORVANE_FUZZERS)
  set(names "")
  set(text "")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 fname)
    list(GET parts 1 corpus)
    list(APPEND names ${fname})
    string(APPEND text "${fname} ${corpus}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "${text}")
  add_custom_target(fuzzers DEPENDS ${names})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt: bench/, fuzz/ and
# tests/ hold one subfolder per library or subsystem.
function(orvane_add_rooms)
  file(GLOB rooms LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT rooms)
  foreach(room IN LISTS rooms)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${room}/CMakeLists.txt)
      add_subdirectory(${room})
    endif()
  endforeach()
endfunction()
