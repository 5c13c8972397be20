# The page: rungmark.js, rungmark.wasm and rungmark.data (the packed content and
# the font) with the hand-written page files of web/shell, all in one folder
# (RM_WEB_OUT, build/web by default) that any static web server can host.
set(RM_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "the folder of the hosted page")
set(RM_WEB_SHELL "${CMAKE_SOURCE_DIR}/web/shell")
set(RM_FONT_DIR "/usr/share/fonts/truetype/dejavu")

# Emscripten 3.1.6's clang (14) compiles the symmetric transfer of this file's
# coroutines only as WebAssembly tail calls (which the browsers of today run),
# and crashes doing so at -O2.
set_source_files_properties("${CMAKE_SOURCE_DIR}/game/screens/TimedSwitchers.cpp" TARGET_DIRECTORY rm_game
                            PROPERTIES COMPILE_OPTIONS "-O1;-mtail-call")

set_target_properties(rungmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${RM_WEB_OUT}" SUFFIX ".js")
# The font sits at the path the renderer looks for it on Debian.
target_link_options(
  rungmark PRIVATE
  "-sENVIRONMENT=web"
  "-sALLOW_MEMORY_GROWTH=1"
  "-sINITIAL_MEMORY=134217728"
  "-sEXIT_RUNTIME=1"
  "-sFORCE_FILESYSTEM=1"
  "-lidbfs.js"
  # The browser test reads the data folder (events, log) through the page.
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  "--pre-js=${RM_WEB_SHELL}/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
  "--preload-file=${RM_FONT_DIR}/DejaVuSans.ttf@${RM_FONT_DIR}/DejaVuSans.ttf"
  "--preload-file=${RM_FONT_DIR}/DejaVuSans-Bold.ttf@${RM_FONT_DIR}/DejaVuSans-Bold.ttf")
# recast-navigation's module beside the page (its JavaScript is linked with rm_nav).
rm_nav_web_module(rungmark "${RM_WEB_OUT}")
set(RM_NAV_WEB_PAGE_MODULE recast-navigation/core.mjs recast-navigation/wasm.mjs)

# A content edit repacks the data file.
file(GLOB_RECURSE _content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set_property(TARGET rungmark APPEND PROPERTY LINK_DEPENDS ${_content} "${RM_WEB_SHELL}/pre.js")

# The hand-written page beside the program.
file(GLOB _page CONFIGURE_DEPENDS "${RM_WEB_SHELL}/*")
list(FILTER _page EXCLUDE REGEX "/(pre\\.js|sw\\.js\\.in)$")
set(_copied "")
foreach(_file ${_page})
  get_filename_component(_name "${_file}" NAME)
  add_custom_command(OUTPUT "${RM_WEB_OUT}/${_name}" COMMAND ${CMAKE_COMMAND} -E copy "${_file}" "${RM_WEB_OUT}/${_name}"
                     DEPENDS "${_file}" COMMENT "page: ${_name}")
  list(APPEND _copied "${RM_WEB_OUT}/${_name}")
endforeach()
# The service worker stores every file of the page for offline play.
set(_files rungmark.js rungmark.wasm rungmark.data ${RM_NAV_WEB_PAGE_MODULE})
foreach(_file ${_copied})
  get_filename_component(_name "${_file}" NAME)
  list(APPEND _files "${_name}")
endforeach()
set(RM_WEB_FILES "")
foreach(_name ${_files})
  string(APPEND RM_WEB_FILES "'${_name}', ")
endforeach()
string(REGEX REPLACE ", $" "" RM_WEB_FILES "${RM_WEB_FILES}")
string(TIMESTAMP RM_WEB_STAMP "%Y%m%d%H%M%S" UTC)
configure_file("${RM_WEB_SHELL}/sw.js.in" "${RM_WEB_OUT}/sw.js" @ONLY)
add_custom_target(rungmark_page ALL DEPENDS ${_copied})
add_dependencies(rungmark rungmark_page)
