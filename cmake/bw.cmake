# Shared build settings: warnings as errors, sanitizers, and the module helper.

add_library(bw_warnings INTERFACE)
target_compile_options(bw_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

# g++ 12's optimiser reports false "maybe uninitialized" and "restrict" warnings inside the
# standard library at -O2/-O3; they stay warnings there, not errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(bw_warnings INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wno-error=maybe-uninitialized -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow>)
endif()

add_library(bw_options INTERFACE)
target_include_directories(bw_options INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(bw_options INTERFACE bw_warnings)
if(BW_SANITIZE)
  target_compile_options(bw_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(bw_options INTERFACE -fsanitize=address,undefined)
endif()

if(BW_BUILD_FUZZ)
  # Coverage for libFuzzer in every library, with the sanitizers that turn faults into crashes.
  # clang 14 cannot emit UBSan's function-type checks in some coroutines ("Cannot represent a
  # difference across sections"): that one check is left out.
  target_compile_options(bw_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(bw_options INTERFACE -fsanitize=address,undefined)
endif()

# bw_module(NAME DIR [DEPS targets...]): a static library of every .cpp under DIR.
function(bw_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC bw_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE bw_options ${ARG_DEPS})
  endif()
endfunction()

# bw_test(NAME DIR LIBS...): one GoogleTest executable of every .cpp under DIR.
function(bw_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock bw_options)
  target_compile_definitions(${name} PRIVATE
    BW_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
