# Writes the program's version header: the project's version, and the git revision when the
# source is a git checkout ("1.0.0+g373e21b", "-dirty" for uncommitted changes). Run at every
# build; the header is rewritten only when its text changes, so nothing rebuilds for nothing.
#   cmake -DVERSION=1.0.0 -DSOURCE_DIR=... -DOUTPUT=.../football_version.h -P version.cmake
set(revision "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty --abbrev=7 --match "none-such"
    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(revision "")
  endif()
endif()
set(full "${VERSION}")
if(revision)
  set(full "${VERSION}+g${revision}")
endif()
set(text "// Made by cmake/version.cmake at build time.\n#pragma once\n#define FOOTBALL_VERSION \"${full}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
