# The browser build's libraries, under the names the engine's targets link on the
# desktop, so engine/ and game/ need no second list. Configure with emcmake (see
# scripts/web-build); scripts/web-deps.sh builds Bullet and SQLite first.
if(RM_BUILD_TESTS OR RM_BUILD_BENCH)
  message(FATAL_ERROR "the browser build makes the game only: configure with -DRM_BUILD_TESTS=OFF -DRM_BUILD_BENCH=OFF")
endif()

set(RM_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Bullet and SQLite built for the browser")
foreach(_lib bullet sqlite3)
  if(NOT EXISTS "${RM_WEB_DEPS}/lib/lib${_lib}.a")
    message(FATAL_ERROR "no ${RM_WEB_DEPS}/lib/lib${_lib}.a: run scripts/web-deps.sh first")
  endif()
endforeach()

# The page has no threads: the asset loader loads in the frame that asks.
add_compile_definitions(RM_SINGLE_THREADED=1)
# Content errors are caught as exceptions, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# glm, nlohmann-json and stb are the machine's Debian headers; sqlite3.h and
# Bullet's headers come from the source packages built for the browser.
include_directories(SYSTEM "${RM_WEB_DEPS}/include")
# What Emscripten's own C++ library lacks (web/compat: <coroutine>, float <charconv>).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
# Its coroutines are the experimental ones, which clang 14 accepts with a warning;
# EM_ASM blocks name their arguments $0, $1, ... (after -Wpedantic, which warns of both).
list(APPEND RM_WARNINGS -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)

add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE "${RM_WEB_DEPS}/lib/libsqlite3.a")
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${RM_WEB_DEPS}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${RM_WEB_DEPS}/lib/libbullet.a")
add_library(glm::glm INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
# WebGL 2 only: GLES 3.0 is what the shaders are written for.
add_library(OpenGL::OpenGL INTERFACE IMPORTED)
target_link_options(OpenGL::OpenGL INTERFACE "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE "-lopenal")
# Nothing in the page uses SDL, EGL or threads: the sources that do are the
# desktop sides (*_desktop.cpp), which this build leaves out.
add_library(SDL2::SDL2 INTERFACE IMPORTED)
add_library(OpenGL::EGL INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# Navigation's browser side: engine/nav/web/nav_web.cmake gives
#   rm_nav_web_library(<target> DEPS ...)  engine/nav's library with its browser sources
#   rm_nav_web_module(<target> <folder>)   copies recast-navigation's module beside the page
# and the link options (a --js-library, a --pre-js) come with the library.
set(RM_NAV_WEB_CMAKE "${CMAKE_SOURCE_DIR}/engine/nav/web/nav_web.cmake" CACHE FILEPATH
    "the CMake snippet of navigation's browser side")
if(NOT EXISTS "${RM_NAV_WEB_CMAKE}")
  message(FATAL_ERROR "the browser build needs navigation's browser side: no ${RM_NAV_WEB_CMAKE}")
endif()
include("${RM_NAV_WEB_CMAKE}")
if(NOT COMMAND rm_nav_web_library OR NOT COMMAND rm_nav_web_module)
  message(FATAL_ERROR "${RM_NAV_WEB_CMAKE} does not define rm_nav_web_library and rm_nav_web_module")
endif()
