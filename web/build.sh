#!/usr/bin/env bash
# Builds the game for the browser into build-web/: index.html, football.js, football.wasm and
# football.data, plus the engine and game tests that need no window, which run under node.
#
# The dependencies come from Debian alone: emscripten from its package, and Bullet, SDL2,
# freetype and SDL2_ttf from their Debian source packages (`apt-get source`, checked by apt),
# each built once with emcmake into a cache folder outside the source tree:
#   ${FOOTBALL_WEB_CACHE:-$HOME/.cache/football-web}/{src,build,prefix}
# A dependency whose stamp is in the cache is not built again. Emscripten's own ports are not
# used: they download at build time.
#
# Usage: web/build.sh [--deps-only]   (JOBS=N sets the build's job limit, default 4)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Debian's emscripten finds its JavaScript tools' modules (acorn, ...) in Debian's node folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export FOOTBALL_WEB_CACHE=${FOOTBALL_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:?set HOME or FOOTBALL_WEB_CACHE}/.cache}/football-web}

jobs=${JOBS:-4}
cache=$FOOTBALL_WEB_CACHE
prefix=$cache/prefix
mkdir -p "$cache/src" "$cache/build" "$prefix/include"

say() { echo "web/build.sh: $*" >&2; }
fail() { say "$*"; exit 1; }

command -v emcmake >/dev/null || fail "emscripten is missing: run web/deps.sh as root"

# The unpacked source folder of a Debian source package, fetched with apt-get source.
source_of() {
  local package=$1 folder
  folder=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
  if [ -z "$folder" ]; then
    say "fetching the Debian source of $package"
    (cd "$cache/src" && apt-get source -qq "$package" >/dev/null 2>"$cache/src/$package.log") ||
      fail "apt-get source $package failed (is there a deb-src line? web/deps.sh adds one): see $cache/src/$package.log"
    folder=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
  fi
  echo "$folder"
}

# Builds and installs one dependency into the prefix with emcmake, once for each recipe (its
# options and the compiler's version, kept in its stamp). The source is a Debian source
# package's name, or a folder that a Debian package installed.
build_dependency() {
  local package=$1 subdir=$2
  shift 2
  local stamp=$prefix/.built-${package//\//_} recipe
  recipe="$(emcc --version | head -n1) $*"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] && return 0
  local source build log
  if [ -d "$package" ]; then source=$package; package=$(basename "$package"); else source=$(source_of "$package"); fi
  build=$cache/build/$package
  log=$cache/build/$package.log
  say "building $package (log: $log)"
  rm -rf "$build"
  {
    emcmake cmake -S "$source/$subdir" -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$build" -j"$jobs" &&
      cmake --install "$build"
  } >"$log" 2>&1 || fail "$package did not build: the end of $log says
$(tail -n 20 "$log")"
  echo "$recipe" >"$stamp"
}

build_dependencies() {
  build_dependency bullet . \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON
  build_dependency libsdl2 . -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_dependency freetype . \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_dependency libsdl2-ttf . \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON
  # GoogleTest's sources come with Debian's libgtest-dev.
  build_dependency /usr/src/googletest . -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
  # The header-only libraries are Debian's own; the prefix links them so that the cross build
  # never searches the host's /usr/include, whose C library headers are not emscripten's.
  local header
  for header in glm nlohmann tweeny stb; do
    [ -e "/usr/include/$header" ] || fail "/usr/include/$header is missing: run scripts/deps.sh"
    ln -sfn "/usr/include/$header" "$prefix/include/$header"
  done
}

build_dependencies
[ "${1:-}" = "--deps-only" ] && exit 0

say "building the game into build-web/"
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DFOOTBALL_WEB_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
  -DFOOTBALL_BENCH=OFF >/dev/null
cmake --build build-web -j"$jobs"
say "done: web/serve.sh serves build-web/ (index.html, football.js, football.wasm, football.data)"
