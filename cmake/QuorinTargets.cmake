# Helpers that give every target of the project the same compiler settings.

# The warnings apply to our own code only; third-party headers come in as
# system includes through the imported targets. They stop the build in the
# presets that CI and developers use (QUORIN_WARNINGS_AS_ERRORS); a plain
# build, such as a packager's with a newer compiler, reports them and goes on.
add_library(quorin_warnings INTERFACE)
target_compile_options(quorin_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(QUORIN_WARNINGS_AS_ERRORS)
  target_compile_options(quorin_warnings INTERFACE -Werror)
endif()

# quorin_expose_folder(TARGET)
# Puts the target's own folder on the include path of the target and of
# whatever links it, under the folder's name ("foundation/URL.h"), and nothing
# beside it: the include path holds a folder of the build tree whose one entry
# is a link to the source folder.
function(quorin_expose_folder target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/exposed-headers)
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# quorin_library(NAME SOURCES... [DEPS ...])
# A static library of the project. Code includes its headers by its folder's
# name: "foundation/URL.h", "js/Runtime.h" and so on.
function(quorin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  quorin_expose_folder(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE quorin_warnings)
endfunction()

# quorin_link_whole(TARGET LIBS...)
# Links libraries whose objects register themselves at load time (class
# registries, bridge constructors, view components): every object must reach
# the executable even when nothing refers to it by symbol.
function(quorin_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# quorin_test(NAME SOURCES... [DEPS ...] [WHOLE ...] [LABELS ...])
# A GoogleTest executable whose cases CTest discovers one by one. Each label
# also names a target that builds every test carrying it
# (quorin_tests_concurrency, ...), for a preset that runs only those.
function(quorin_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;WHOLE;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} quorin_testsupport
    GTest::gtest GTest::gmock GTest::gtest_main quorin_warnings)
  if(ARG_WHOLE)
    quorin_link_whole(${name} ${ARG_WHOLE})
  endif()
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  foreach(label IN LISTS ARG_LABELS)
    if(NOT TARGET quorin_tests_${label})
      add_custom_target(quorin_tests_${label})
    endif()
    add_dependencies(quorin_tests_${label} ${name})
  endforeach()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
