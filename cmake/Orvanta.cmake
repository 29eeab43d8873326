# Helpers shared by every folder's CMakeLists.
include(GoogleTest)

set(ORVANTA_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bundle)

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
endfunction()

# orvanta_test_code(target): the target holds test code, built without optimisation (with the
# build type's debug information). Optimising the tests' own code cost about half of a clean
# build's compile time and bought nothing: the code under test is in the libraries, which keep
# the build type's flags.
function(orvanta_test_code target)
  target_compile_options(${target} PRIVATE -O0)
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
  add_dependencies(${name} bundle)
endfunction()
