# Helpers shared by every module.

set(HEELCRAFT_WARNINGS -Wall -Wextra -Werror)
if(HEELCRAFT_WEB)
  # libc++ 13 keeps the coroutine types in std::experimental (engine/core/StdCoroutine.h).
  list(APPEND HEELCRAFT_WARNINGS -Wno-deprecated-experimental-coroutine)
endif()
set(HEELCRAFT_SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
# Every module reports its coverage to libFuzzer; the fuzzers link libFuzzer itself
# (tests/fuzz). Warnings stay warnings here: the code is held to them by the GCC builds,
# and another compiler's new ones must not stop the fuzzing.
# Without the function-type check: clang 14 cannot emit its prologue data for coroutines
# under coverage ("Cannot represent a difference across sections").
set(HEELCRAFT_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
if(HEELCRAFT_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "HEELCRAFT_FUZZ needs clang: configure with CC=clang CXX=clang++ (scripts/fuzz does)")
endif()

function(heelcraft_target_options target)
  if(HEELCRAFT_FUZZ)
    target_compile_options(${target} PRIVATE -Wall -Wextra ${HEELCRAFT_FUZZ_FLAGS})
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    return()
  endif()
  target_compile_options(${target} PRIVATE ${HEELCRAFT_WARNINGS})
  if(HEELCRAFT_WEB)
    # Loaders throw; emscripten leaves catching off unless asked. SDL2 is ours (from
    # scripts/web-deps), never emscripten's own SDL 1 headers and library.
    target_compile_options(${target} PRIVATE -fexceptions -sUSE_SDL=0)
    target_link_options(${target} PUBLIC -fexceptions -sUSE_SDL=0)
  endif()
  if(HEELCRAFT_SANITIZE)
    target_compile_options(${target} PRIVATE ${HEELCRAFT_SANITIZERS})
    target_link_options(${target} PUBLIC ${HEELCRAFT_SANITIZERS})
  endif()
endfunction()

# heelcraft_module(<name> [SOURCES <more .cpp files>...] [DEPS <targets>...])
# One object library per source folder: every .cpp in the calling folder (and SOURCES,
# such as a platform's own files from a subfolder). Modules
# register their component types from static initialisers, so they are object
# libraries: every object file reaches the executable, none is dropped by the linker.
function(heelcraft_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND sources ${M_SOURCES})
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    target_compile_definitions(${name} PUBLIC HEELCRAFT_ASSETS_DIR="${HEELCRAFT_ASSETS_DIR}")
    heelcraft_target_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# Links modules into an executable. Object files of a module reach only targets that
# link it directly, so every executable names every module it uses.
function(heelcraft_link_modules target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# heelcraft_tests(<name> DIR <folder> MODULES <modules>... [DEPS <targets>...])
# One GoogleTest executable from every .cpp in the folder.
function(heelcraft_tests name)
  cmake_parse_arguments(T "" "DIR" "MODULES;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  heelcraft_link_modules(${name} ${T_MODULES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE HEELCRAFT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  heelcraft_target_options(${name})
  add_dependencies(${name} heelcraft_assets)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endfunction()
