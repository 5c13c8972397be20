# Helpers that keep each folder's CMakeLists to a line or two: a folder's
# sources are globbed, so adding a file needs no CMake edit.

# A platform part keeps one file per platform beside the shared one: Foo.cpp for
# both, Foo_desktop.cpp and Foo_web.cpp for one each. A build compiles its own.
if(EMSCRIPTEN)
  set(RM_OTHER_PLATFORM desktop)
else()
  set(RM_OTHER_PLATFORM web)
endif()

# rm_library(<target> <folder> [DEPS <targets...>])
function(rm_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER _sources EXCLUDE REGEX "_${RM_OTHER_PLATFORM}\\.cpp$")
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(NOT _sources)
    # A layer that is only headers so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${_sources} ${_headers})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${RM_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# rm_test(<target> <folder> [DEPS <targets...>]): one GoogleTest program per folder.
function(rm_test target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${target} ${_sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${RM_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} rm_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()

# rm_bench(<target> <source> [DEPS <targets...>])
function(rm_bench target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${source})
    return()
  endif()
  # Every program shares one main, which fails the run when a benchmark could not run.
  add_executable(${target} ${CMAKE_SOURCE_DIR}/${source} ${CMAKE_SOURCE_DIR}/bench/BenchMain.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${RM_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
