#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test, when any is missing.
# Quiet when everything is there. As root it runs apt-get itself; otherwise it prints the one
# command to run with sudo and exits 1. Nothing is vendored or downloaded from elsewhere.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config            # build (CMake presets, Ninja, C++20)
  libbullet-dev                               # rigid-body physics
  libsdl2-dev libepoxy-dev libglm-dev         # window, input, audio; GL loading; maths
  libsdl2-ttf-dev fonts-dejavu-core           # text and its font
  libtweeny-dev nlohmann-json3-dev libstb-dev # tweens, stored settings, images
  libgtest-dev libbenchmark-dev               # tests and benchmarks
  xvfb xauth libgl1-mesa-dri                  # the window test: a real window, software GL
  time                                        # the window test: the game's peak memory
  dpkg-dev fakeroot file                      # the .deb: cpack, dpkg-shlibdeps, its checks
  desktop-file-utils appstream lintian        # ... and the validators of its launcher, metainfo, package
  chromium nodejs                             # the balancing report's browser test (tests/report)
)
# Debian's nodejs comes without npm; a Node.js from elsewhere (NodeSource) brings its own, and
# Debian's npm package would conflict with it.
command -v npm >/dev/null || packages+=(npm)

installed() {
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "deps.sh: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  exit 0
fi

echo "deps.sh: missing Debian packages: ${missing[*]}" >&2
echo "sudo sh -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'"
exit 1
