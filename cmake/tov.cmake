# Each folder is one library made of its .cpp files; *_test.cpp files beside
# them form that folder's test program, *_fuzz.cpp files are fuzz targets, and
# main.cpp (if any) is the folder's program.

function(tov_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "(_test|_fuzz|/main)\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(tov_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# Tests of a folder: one GoogleTest program, each test registered with CTest.
# TOV_BIN_DIR lets end-to-end tests find the built programs; PROGRAMS names
# the programs they run, which are then built before the tests.
function(tov_tests name)
  if(NOT TOV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;PROGRAMS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tov_test_support)
  if(ARG_PROGRAMS)
    add_dependencies(${name} ${ARG_PROGRAMS})
  endif()
  target_compile_definitions(${name} PRIVATE
    TOV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TOV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Fuzz targets of a folder: one libFuzzer program per *_fuzz.cpp, built only
# with TOV_FUZZ (clang). All code is compiled with the fuzzer's coverage
# instrumentation (see the top CMakeLists.txt); the targets' link adds the
# fuzzer's main. Each gets a short CTest run from its seed corpus
# (<stem>_corpus beside it) with its dictionary (<stem>.dict, if any) and
# its own libFuzzer flags (<stem>.flags, one a line, # for comments, such as
# a -max_len that suits its format), and every regress_* input of the corpus
# a test of its own that replays it.
# -close_fd_mask=2 keeps what the code under test writes on standard error
# (markup errors, damage reports) out of the log; libFuzzer's and the
# sanitizers' reports still appear. scripts/fuzz runs the targets for long
# (scripts/fuzz-targets gives the same options there).
function(tov_fuzzers)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT TOV_FUZZ)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(src ${srcs})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${stem} PRIVATE ${ARG_DEPS})
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${stem}_corpus)
    set(options -close_fd_mask=2 -rss_limit_mb=2048 -max_len=20000
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-findings/${stem}-)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.dict)
      list(APPEND options -dict=${CMAKE_CURRENT_SOURCE_DIR}/${stem}.dict)
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.flags)
      file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.flags flags REGEX "^[^#]")
      list(APPEND options ${flags})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.flags)
    endif()
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-findings)
    # New inputs go to a directory of the build tree, never into the source
    # tree; the seeds are read after it.
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${stem}_corpus)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${stem}_corpus)
    if(EXISTS ${seeds})
      list(APPEND corpus ${seeds})
    endif()
    add_test(NAME fuzz.${stem}
      COMMAND ${stem} ${options} -max_total_time=10 ${corpus})
    file(GLOB regressions CONFIGURE_DEPENDS ${seeds}/regress_*)
    foreach(input ${regressions})
      get_filename_component(name ${input} NAME)
      add_test(NAME fuzz.${stem}.${name} COMMAND ${stem} ${options} ${input})
    endforeach()
  endforeach()
endfunction()
