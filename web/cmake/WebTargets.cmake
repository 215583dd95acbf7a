# The browser build's own targets and link options, after the shared ones are defined:
#   football      the page's program: WebGL 2, the settings in IndexedDB, the font packed in
#                 football.data; web/index.html (copied beside it) starts it.
#   football_node the same program for node (the real file system), for headless matches and
#                 their timing against the desktop build.
#   tests_*       the tests that need no window or second process, run by ctest under node.
set(FOOTBALL_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "DejaVu Sans, packed into the page")

target_compile_definitions(platform PUBLIC FOOTBALL_GLES)
# SDL's audio and event code calls these from its JavaScript; emscripten's own SDL adds them too.
target_link_options(platform INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/cmake/sdl-library-functions.json)
target_link_options(football PRIVATE -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency -sEXIT_RUNTIME=0
  "--preload-file=${FOOTBALL_WEB_FONT_DIR}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "--preload-file=${FOOTBALL_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

add_executable(football_node src/app/main.cpp)
target_link_libraries(football_node PRIVATE app)
target_link_options(football_node PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
