# One helper per kind of target.

# orvel_add_library(NAME ALIAS ns::name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library; its folder's parent is on the include path, so headers are included
# as <core/Graph.h> style paths relative to the module root given by INCLUDE_ROOT.
function(orvel_add_library name)
  cmake_parse_arguments(ARG "" "ALIAS;INCLUDE_ROOT" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${name})
  endif()
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${CMAKE_SOURCE_DIR})
  endif()
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE orvel_warnings ${ARG_PRIVATE_LIBS})
endfunction()

# orvel_add_plugin(NAME SOURCES ... [LIBS ...])
# A module library that the host loads at run time from its plug-in folder.
function(orvel_add_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ORVEL_PLUGIN_OUTPUT_DIR})
  target_link_libraries(${name} PRIVATE orvel_warnings ${ARG_LIBS})
endfunction()

# orvel_add_test(NAME SOURCES ... [LIBS ...] [DISPLAY])
# One QtTest executable registered with CTest; DISPLAY marks tests that need an X display: each
# runs under a virtual display of its own. The others run on Qt's offscreen platform.
function(orvel_add_test name)
  cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE orvel_warnings Qt5::Test ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    ORVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ORVEL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    ORVEL_SHARED_DATA_DIR="${CMAKE_SOURCE_DIR}/../shared/data"
    ORVEL_PLUGIN_DIR="${ORVEL_PLUGIN_OUTPUT_DIR}"
    ORVEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(ARG_DISPLAY)
    # Each display test gets a virtual display of its own (see scripts/with-display.sh).
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-display.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_DISPLAY)
    set_tests_properties(${name} PROPERTIES LABELS display)
  else()
    set_tests_properties(${name} PROPERTIES LABELS unit ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  # The application keeps geocoding answers in the user's cache folder: tests keep theirs in
  # the build tree.
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
endfunction()

# orvel_add_bench(NAME SOURCES ... [LIBS ...]): a benchmark program that prints figures and ratios.
function(orvel_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE orvel_warnings ${ARG_LIBS})
endfunction()

# orvel_optional_subdirectory(DIR): adds DIR when it has a CMakeLists.txt. The folder (or the
# nearest existing parent) becomes a configure dependency, so a module that appears later is
# picked up by the next build without configuring by hand.
function(orvel_optional_subdirectory dir)
  set(path ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(EXISTS ${path}/CMakeLists.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    add_subdirectory(${dir})
    return()
  endif()
  while(NOT EXISTS ${path})
    get_filename_component(path ${path} DIRECTORY)
  endwhile()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
endfunction()
