# The browser side of engine/nav, for the web build (include() this file):
#   RM_NAV_WEB_SOURCES       the .cpp files the browser compiles in place of ...
#   RM_NAV_WEB_DESKTOP_ONLY  ... these desktop ones (the Recast/Detour libraries)
#   RM_NAV_WEB_JS_LIBRARY    the --js-library file
#   RM_NAV_WEB_PRE_JS        the --pre-js file: it loads recast-navigation before main
#   RM_NAV_WEB_LINK_OPTIONS  all the link options the above need
#   rm_nav_web_library(<target> DEPS ...)  engine/nav's library for the browser: the
#                            folder's sources with the above swapped (use it in place
#                            of rm_library(rm_nav engine/nav ...) and the Recast/Detour libraries)
#   rm_nav_web_module(<target> <dir>)  relinks <target> when the two .js files
#                            change, and copies recast-navigation's module into
#                            <dir>/recast-navigation/ after <target> is built;
#                            <dir> is the folder of the page (or of the .js under node).
# The module comes from npm (engine/nav/web/package.json, pinned by its lock file);
# scripts/nav-web-deps installs it into engine/nav/web/node_modules (run here at
# configure time when it is missing).

set(RM_NAV_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(_rm_nav_dir ${RM_NAV_WEB_DIR} DIRECTORY)
get_filename_component(_rm_root ${_rm_nav_dir}/../.. ABSOLUTE)

set(RM_NAV_WEB_SOURCES ${RM_NAV_WEB_DIR}/NavDetourWeb.cpp)
set(RM_NAV_WEB_DESKTOP_ONLY ${_rm_nav_dir}/NavDetour.cpp ${_rm_nav_dir}/NavMeshBuilder.cpp)
set(RM_NAV_WEB_JS_LIBRARY ${RM_NAV_WEB_DIR}/nav.js)
set(RM_NAV_WEB_PRE_JS ${RM_NAV_WEB_DIR}/nav_pre.js)
set(RM_NAV_WEB_LINK_OPTIONS "SHELL:--js-library ${RM_NAV_WEB_JS_LIBRARY}" "SHELL:--pre-js ${RM_NAV_WEB_PRE_JS}")

set(RM_NAV_WEB_MODULE_DIR ${RM_NAV_WEB_DIR}/node_modules/@recast-navigation)
# Installed (npm ci) when it is not there yet, or not at the pinned version.
execute_process(COMMAND ${_rm_root}/scripts/nav-web-deps RESULT_VARIABLE _rm_nav_deps)
if(NOT _rm_nav_deps EQUAL 0 OR NOT EXISTS ${RM_NAV_WEB_MODULE_DIR}/core/dist/index.mjs)
  message(FATAL_ERROR "engine/nav/web: recast-navigation could not be installed (scripts/nav-web-deps)")
endif()

function(rm_nav_web_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${_rm_nav_dir}/*.cpp)
  list(REMOVE_ITEM _sources ${RM_NAV_WEB_DESKTOP_ONLY})
  add_library(${target} STATIC ${_sources} ${RM_NAV_WEB_SOURCES})
  target_include_directories(${target} PUBLIC ${_rm_root})
  target_compile_options(${target} PRIVATE ${RM_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_link_options(${target} INTERFACE ${RM_NAV_WEB_LINK_OPTIONS})
endfunction()

function(rm_nav_web_module target dir)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${RM_NAV_WEB_JS_LIBRARY} ${RM_NAV_WEB_PRE_JS})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/recast-navigation
    COMMAND ${CMAKE_COMMAND} -E copy ${RM_NAV_WEB_MODULE_DIR}/core/dist/index.mjs ${dir}/recast-navigation/core.mjs
    COMMAND ${CMAKE_COMMAND} -E copy ${RM_NAV_WEB_MODULE_DIR}/wasm/dist/recast-navigation.wasm-compat.js
            ${dir}/recast-navigation/wasm.mjs
    COMMAND ${CMAKE_COMMAND} -E copy ${RM_NAV_WEB_MODULE_DIR}/core/LICENSE ${dir}/recast-navigation/LICENSE
    VERBATIM)
endfunction()
