# Shared compile options and the helpers that make one static library per
# source folder and one test executable per library.

set(KESTRAVA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(kestrava_options INTERFACE)
target_compile_features(kestrava_options INTERFACE cxx_std_20)
target_compile_options(kestrava_options INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(kestrava_options INTERFACE
  QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS)
if(KESTRAVA_WERROR)
  target_compile_options(kestrava_options INTERFACE -Werror)
endif()
if(KESTRAVA_SANITIZE)
  # Line tables are all a sanitizer report needs; full debug information
  # makes this build (the one the tests run) much slower to compile and link.
  target_compile_options(kestrava_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  target_link_options(kestrava_options INTERFACE -fsanitize=address,undefined)
endif()

# The heap allocator of the program and its benchmarks. A whois reply, a
# stored row and a list line each make many small texts that live briefly;
# glibc's malloc/free took about 8% of storing a reply, tcmalloc's per-thread
# caches far less. Sanitizer and fuzzing builds keep their own allocator.
# Only the runtime package may be installed, so its versioned file name is
# looked for too; without it the program uses glibc's allocator.
add_library(kestrava_allocator INTERFACE)
if(KESTRAVA_TCMALLOC AND NOT KESTRAVA_SANITIZE AND NOT KESTRAVA_FUZZ)
  find_library(KESTRAVA_TCMALLOC_LIBRARY NAMES tcmalloc_minimal libtcmalloc_minimal.so.4)
  if(KESTRAVA_TCMALLOC_LIBRARY)
    # It replaces malloc rather than being called by name, so --as-needed
    # could drop it.
    target_link_libraries(kestrava_allocator INTERFACE
      -Wl,--push-state,--no-as-needed ${KESTRAVA_TCMALLOC_LIBRARY} -Wl,--pop-state)
    target_compile_definitions(kestrava_allocator INTERFACE KESTRAVA_TCMALLOC=1)
    message(STATUS "Heap allocator: tcmalloc (${KESTRAVA_TCMALLOC_LIBRARY})")
  else()
    message(STATUS "Heap allocator: glibc's (tcmalloc_minimal not found; "
      "install libtcmalloc-minimal4 for the faster one)")
  endif()
endif()

# Each library and test program compiles its sources in batches (a unity
# build): most of a file's compile time goes to the Qt, GoogleTest and standard
# headers, which a batch parses once. Names at file scope (anonymous
# namespaces, statics, using-directives) are therefore shared by the files of
# a batch: give such helpers names that say what they are, or mark a file that
# cannot share its batch with kestrava_unity_alone() in its folder's
# CMakeLists.txt. scripts/test (the ci preset) compiles each target as one
# batch, so a clash between any two files of a target stops that build with a
# redefinition or ambiguity error, however the files sort; the debug preset
# uses smaller batches, which rebuild faster after an edit.
option(KESTRAVA_UNITY "Compile the sources of each target in batches" ON)
set(KESTRAVA_UNITY_BATCH 16 CACHE STRING "Sources per batch of the unity build (0: one batch)")

function(kestrava_unity target)
  if(KESTRAVA_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KESTRAVA_UNITY_BATCH})
    # GCC takes a class in a batched file that uses an anonymous-namespace
    # type for one declared in a header, which it is not. The warning is
    # GCC's own: Clang knows no such option and stops on it with -Werror.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# lld links the large sanitizer builds of the test programs faster than the
# default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KESTRAVA_HAVE_LLD)
if(KESTRAVA_HAVE_LLD)
  target_link_options(kestrava_options INTERFACE -fuse-ld=lld)
endif()

# Core libraries are built without implicit ASCII casts, so every byte-to-text
# step names its encoding.
add_library(kestrava_core_options INTERFACE)
target_compile_definitions(kestrava_core_options INTERFACE QT_NO_CAST_FROM_ASCII)

# kestrava_library(<name> [CORE] [DEPS targets...] [PRIVATE_DEPS targets...])
# builds src/<name>/**/*.cpp into the static library kestrava_<name>.
function(kestrava_library name)
  cmake_parse_arguments(ARG "CORE" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/fuzz/")
  if(NOT sources)
    # A folder whose first class has not landed yet still gives the target.
    add_library(kestrava_${name} INTERFACE)
    target_include_directories(kestrava_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(kestrava_${name} INTERFACE kestrava_options ${ARG_DEPS})
    return()
  endif()
  add_library(kestrava_${name} STATIC ${sources})
  kestrava_unity(kestrava_${name})
  target_include_directories(kestrava_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kestrava_${name} PUBLIC kestrava_options ${ARG_DEPS})
  if(ARG_CORE)
    target_link_libraries(kestrava_${name} PRIVATE kestrava_core_options)
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(kestrava_${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# kestrava_test(<name> [GUI] DEPS targets...) builds tests/<name>/**/*.cpp into
# test_<name> and registers every case with ctest.
function(kestrava_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  kestrava_unity(test_${name})
  # The fixtures at the top of a test folder serve the tests in its feature folders.
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_GUI)
    target_link_libraries(test_${name} PRIVATE kestrava_testsupport_gui)
  else()
    target_link_libraries(test_${name} PRIVATE kestrava_testsupport_core)
  endif()
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    KESTRAVA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    KESTRAVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  kestrava_register_suites(test_${name})
endfunction()

# Registers one ctest test per test suite of <target>, named after the suite
# (ctest -R MainFrameTest runs that suite); the list is taken from the program
# each time it is linked. One case: <program> --gtest_filter=Suite.Case.
function(kestrava_register_suites target)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${ctest_file}
    COMMAND ${CMAKE_COMMAND}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
      -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
      -D CTEST_FILE=${ctest_file}
      -D TEST_TIMEOUT=600
      -D TEST_ENVIRONMENT=QT_QPA_PLATFORM=offscreen
      -P ${KESTRAVA_CMAKE_DIR}/KestravaTestSuites.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n"
    "  include([==[${ctest_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# kestrava_unity_alone(files...) compiles the given sources of the current
# folder on their own, outside the batches: for a file whose file-scope helpers
# share a name with another file's in the same target.
function(kestrava_unity_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
