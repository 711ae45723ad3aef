# Shared compile options and the helpers that make one static library per
# source folder and one test executable per library.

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

# Core libraries are built without implicit ASCII casts, so every byte-to-text
# step names its encoding.
add_library(kestrava_core_options INTERFACE)
target_compile_definitions(kestrava_core_options INTERFACE QT_NO_CAST_FROM_ASCII)

# kestrava_library(<name> [CORE] [DEPS targets...] [PRIVATE_DEPS targets...])
# builds src/<name>/*.cpp into the static library kestrava_<name>.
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
  target_include_directories(kestrava_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kestrava_${name} PUBLIC kestrava_options ${ARG_DEPS})
  if(ARG_CORE)
    target_link_libraries(kestrava_${name} PRIVATE kestrava_core_options)
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(kestrava_${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# kestrava_test(<name> [GUI] DEPS targets...) builds tests/<name>/*.cpp into
# test_<name> and registers every case with ctest.
function(kestrava_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  if(ARG_GUI)
    target_link_libraries(test_${name} PRIVATE kestrava_testsupport_gui)
  else()
    target_link_libraries(test_${name} PRIVATE kestrava_testsupport_core)
  endif()
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    KESTRAVA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    KESTRAVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
