# Platform folders are named platform_<folder> (platform/ui is leapgrid::platform_ui,
# the game's ui/ is leapgrid::ui).
#
# leapgrid_module(NAME <name> [DEPS <targets>...] [TEST_DEPS <targets>...] [BENCHMARK_DEPS <targets>...])
#
# Builds the folder it is called from as one library, leapgrid_<name>
# (alias leapgrid::<name>), from every *.cpp that is not a test or benchmark.
# Every *_test.cpp becomes part of one GoogleTest program, <name>_tests,
# registered with CTest under the label <name>; every *_benchmark.cpp is a
# Google Benchmark program. TEST_DEPS and BENCHMARK_DEPS link only those
# programs: a test may drive the whole main scene (leapgrid::app_scene) while
# the library itself stays below it.
# Include paths are rooted at the repository: #include "level/map_data.h".

set(LEAPGRID_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)

function(leapgrid_apply_options target)
  target_compile_options(${target} PRIVATE ${LEAPGRID_WARNINGS})
  if(LEAPGRID_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Replays must come out bit for bit the same on every machine, so the compiler
# may never fuse a multiply and an add (FMA rounds once where the separate
# operations round twice), whatever the target offers.
add_compile_options(-ffp-contract=off)

if(LEAPGRID_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LEAPGRID_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_custom_target(fuzz_targets)
endif()

if(LEAPGRID_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(leapgrid_module)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;TEST_DEPS;BENCHMARK_DEPS" ${ARGN})
  set(target leapgrid_${ARG_NAME})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(lib_sources)
  set(test_sources)
  set(bench_sources)
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    elseif(src MATCHES "_benchmark\\.cpp$")
      list(APPEND bench_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()

  if(lib_sources)
    add_library(${target} STATIC ${lib_sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  add_library(leapgrid::${ARG_NAME} ALIAS ${target})
  if(lib_sources)
    leapgrid_apply_options(${target})
  endif()

  if(LEAPGRID_TESTS AND test_sources)
    string(REPLACE "/" "_" test_name ${ARG_NAME})
    add_executable(${test_name}_tests ${test_sources})
    target_link_libraries(${test_name}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    leapgrid_apply_options(${test_name}_tests)
    gtest_discover_tests(${test_name}_tests
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      # Tests never reach a backend that happens to serve the default address
      # on this machine (a developer's running services): a test that wants
      # one starts its own and names it.
      PROPERTIES ENVIRONMENT "LEAPGRID_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                 ENVIRONMENT_MODIFICATION "LEAPGRID_BACKEND_URL=set:http://127.0.0.1:9" LABELS ${ARG_NAME}
      DISCOVERY_TIMEOUT 60)
  endif()

  if(LEAPGRID_BENCHMARKS)
    foreach(src IN LISTS bench_sources)
      get_filename_component(bench_name ${src} NAME_WE)
      add_executable(${bench_name} ${src})
      target_link_libraries(${bench_name} PRIVATE ${target} ${ARG_BENCHMARK_DEPS} benchmark::benchmark benchmark::benchmark_main)
      leapgrid_apply_options(${bench_name})
    endforeach()
  endif()
endfunction()

# leapgrid_tool(NAME <program> SOURCES <files>... DEPS <targets>...)
function(leapgrid_tool)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS})
  leapgrid_apply_options(${ARG_NAME})
endfunction()

# leapgrid_fuzz_target(NAME <name> DEPS <targets>... [COVER <targets>...])
#
# With LEAPGRID_FUZZ on, builds <name>_fuzz.cpp of the calling folder as the
# libFuzzer program build/fuzz/<name>_fuzz; without it, does nothing. The
# fuzz_targets target builds them all. The COVER libraries (default: DEPS)
# get libFuzzer's coverage; only those, because clang 14 cannot build
# coroutines with coverage and UndefinedBehaviorSanitizer together.
function(leapgrid_fuzz_target)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;COVER" ${ARGN})
  if(NOT LEAPGRID_FUZZ)
    return()
  endif()
  if(NOT ARG_COVER)
    set(ARG_COVER ${ARG_DEPS})
  endif()
  foreach(library IN LISTS ARG_COVER)
    get_target_property(real ${library} ALIASED_TARGET)
    if(NOT real)
      set(real ${library})
    endif()
    target_compile_options(${real} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  set(target ${ARG_NAME}_fuzz)
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  leapgrid_apply_options(${target})
  add_dependencies(fuzz_targets ${target})
endfunction()
