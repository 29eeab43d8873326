# Helpers shared by every folder's CMakeLists.
include(GoogleTest)

set(ORVANTA_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bundle)

# Precompiled headers: the JSON library is most of what our source files parse that is not our
# own, and GoogleTest is in every test. Each is compiled once per build, in two headers that the
# libraries and the test programs reuse (test code is compiled with other options, see
# orvanta_test_code). Sanitizer and fuzz builds compile every file on its own, so a missing
# include still shows there.
if(ORVANTA_SANITIZE OR ORVANTA_FUZZ)
  set(pch_default OFF)
else()
  set(pch_default ON)
endif()
option(ORVANTA_PCH "Precompiled headers for our libraries and test programs" ${pch_default})
if(ORVANTA_PCH)
  # ccache caches what is compiled on a precompiled header only with these sloppinesses.
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache")
      set(CMAKE_${lang}_COMPILER_LAUNCHER /usr/bin/env
          CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
          ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/orvanta_pch.cpp CONTENT "// The precompiled headers' own source.\n")
  # A header is used only where it was compiled with the same macros: the consumers' -pthread
  # (GLib's flags, through foundation) defines one that the standard headers read.
  add_library(orvanta_pch OBJECT ${CMAKE_BINARY_DIR}/orvanta_pch.cpp)
  target_link_libraries(orvanta_pch PRIVATE nlohmann_json::nlohmann_json fmt::fmt)
  target_compile_options(orvanta_pch PRIVATE -pthread)
  target_precompile_headers(orvanta_pch PRIVATE
    <nlohmann/json.hpp> <fmt/format.h> <functional> <map> <memory> <mutex> <optional> <string> <vector>)
  add_library(orvanta_test_pch OBJECT ${CMAKE_BINARY_DIR}/orvanta_pch.cpp)
  target_link_libraries(orvanta_test_pch PRIVATE GTest::gtest nlohmann_json::nlohmann_json)
  target_compile_options(orvanta_test_pch PRIVATE -O0 -pthread)
  target_precompile_headers(orvanta_test_pch PRIVATE
    <gtest/gtest.h> <nlohmann/json.hpp> <functional> <map> <memory> <mutex> <optional> <string> <vector>)
endif()

# orvanta_use_pch(target [TEST]): the target's sources start from the libraries' (or with TEST
# the tests') precompiled header.
function(orvanta_use_pch target)
  if(NOT ORVANTA_PCH)
    return()
  endif()
  if("TEST" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM orvanta_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM orvanta_pch)
  endif()
endfunction()

# orvanta_library(name [OBJECT] SOURCES ... LIBS ...)
# OBJECT is for libraries whose classes register themselves by name: every object file
# is linked, so no registration is dropped by the linker.
function(orvanta_library name)
  cmake_parse_arguments(ARG "OBJECT" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  orvanta_use_pch(${name})
endfunction()

# orvanta_test_code(target): the target holds test code, built without optimisation (with the
# build type's debug information). Optimising the tests' own code cost about half of a clean
# build's compile time and bought nothing: the code under test is in the libraries, which keep
# the build type's flags.
function(orvanta_test_code target)
  target_compile_options(${target} PRIVATE -O0)
  orvanta_use_pch(${target} TEST)
endfunction()

# orvanta_test(name SOURCES ... LIBS ... [LABELS ...] [SERIAL])
# One GoogleTest program per folder; every test is registered with CTest.
function(orvanta_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock)
  orvanta_test_code(${name})
  add_dependencies(${name} bundle)
  set(props ENVIRONMENT "ORVANTA_BUNDLE=${ORVANTA_BUNDLE_DIR}")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  # Test names as gtest has them ("Cases/Suite.Test/case_name", every parameterised suite names
  # its cases), so a name from ctest's list also works in --gtest_filter.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${props})
endfunction()

# orvanta_bench(name SOURCES ... LIBS ...)
function(orvanta_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  orvanta_use_pch(${name})
  add_dependencies(${name} bundle)
endfunction()
