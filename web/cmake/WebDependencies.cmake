# The browser build's dependencies. web/build.sh builds Bullet, SDL2, freetype and SDL2_ttf
# from Debian's source packages into FOOTBALL_WEB_PREFIX and links Debian's header-only
# libraries there; this file gives them the names the desktop build's finds give them, so the
# rest of the build is the same for both.
set(FOOTBALL_WEB_PREFIX "$ENV{FOOTBALL_WEB_CACHE}/prefix" CACHE PATH "Dependencies built for the browser")
set(prefix ${FOOTBALL_WEB_PREFIX})
foreach(needed include/bullet/btBulletDynamicsCommon.h lib/libSDL2.a lib/libSDL2_ttf.a lib/libfreetype.a include/glm)
  if(NOT EXISTS ${prefix}/${needed})
    message(FATAL_ERROR "${prefix}/${needed} is missing: build the browser dependencies with web/build.sh")
  endif()
endforeach()

# Exceptions are on, as natively: the settings reader and the command line rely on them.
add_compile_options(-fexceptions)
# clang's -Wall has these where g++'s has not: a few behaviours have a start() of their own
# beside Behaviour::start(), keeping the game's names, and the coroutine types come from
# std::experimental there (engine/Routine.h).
add_compile_options(-Wno-overloaded-virtual -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

set(BULLET_INCLUDE_DIRS ${prefix}/include/bullet)
set(BULLET_LIBRARIES ${prefix}/lib/libBulletDynamics.a ${prefix}/lib/libBulletCollision.a ${prefix}/lib/libLinearMath.a)

function(football_web_import name includes libraries)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()
football_web_import(PkgConfig::SDL2 "${prefix}/include/SDL2" "${prefix}/lib/libSDL2.a")
football_web_import(PkgConfig::SDL2TTF "${prefix}/include/SDL2" "${prefix}/lib/libSDL2_ttf.a;${prefix}/lib/libfreetype.a")
# WebGL 2 needs no loader: the platform includes GLES 3 directly (platform/Gl.h).
football_web_import(PkgConfig::EPOXY "" "")
football_web_import(glm::glm "${prefix}/include" "")
football_web_import(nlohmann_json::nlohmann_json "${prefix}/include" "")
football_web_import(Threads::Threads "" "")
set(FOOTBALL_STB_DIR ${prefix}/include/stb)

# The window and process tests stay native; the rest run under node on the real file system.
set(FOOTBALL_WEB_SKIPPED_SUITES platform scenes app)
set(FOOTBALL_WEB_TEST_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)
