#!/usr/bin/env bash
# Installs what the browser build needs, when any of it is missing: Debian's emscripten and
# node, chromium for the browser test, and a deb-src line of the same release so that
# `apt-get source` can bring the dependencies' Debian source packages (signature-checked by
# apt). Quiet when everything is there. Needs root, like scripts/deps.sh.
set -euo pipefail

packages=(
  emscripten nodejs             # the compiler to WebAssembly; node (with npm) runs its tests
  dpkg-dev                      # apt-get source unpacks with dpkg-source
  chromium                      # the browser test and the page benchmark
  gzip python3                  # page weight; the local static server
)

installed() {
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

have_sources() {
  grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ ||
    grep -qs '^deb-src ' /etc/apt/sources.list
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
have_sources && [ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "web/deps.sh: needs root to install ${missing[*]:-} and a deb-src line" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! have_sources; then
  suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "web/deps.sh: adding the source packages of Debian $suites" >&2
  cat > /etc/apt/sources.list.d/football-web-src.sources <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suites $suites-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
fi
echo "web/deps.sh: installing ${missing[*]:-nothing new}" >&2
apt-get update -qq
[ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
