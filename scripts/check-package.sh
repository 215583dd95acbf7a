#!/usr/bin/env bash
# Builds the .deb from a configured and built release folder and checks it the way a player's
# machine would use it: unpacked into a temporary root, the installed `football --version`
# and one headless match from it, the launcher and the metainfo validated, and lintian with
# no error. The validators run where their Debian packages are installed (scripts/deps.sh).
#   bash scripts/check-package.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)

echo "== package: cpack -G DEB"
rm -f "$build"/football_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/football_*.deb)
dpkg-deb --field "$deb" Package Version Depends

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
app=org.swipeshot.Football

echo "== package: the installed program"
version=$("$root/usr/bin/football" --version)
echo "$version"
[[ "$version" == "football "* ]] || { echo "unexpected --version: $version" >&2; exit 1; }
summary=$("$root/usr/bin/football" --headless --autoplay --seed 3 --summary-json --settings "$root/settings.json")
echo "$summary" | grep -q '"winner"' || { echo "no match summary from the installed program: $summary" >&2; exit 1; }
echo "one headless match played"
for size in 48 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png" | grep -q "$size x $size" \
    || { echo "the ${size}px icon is missing or the wrong size" >&2; exit 1; }
done
zcat "$root/usr/share/man/man6/football.6.gz" | grep -qF -- '\-\-summary\-json' \
  || { echo "the manual page lacks the options of --help" >&2; exit 1; }

echo "== package: validators"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/$app.desktop" && echo "desktop file valid"
else
  echo "desktop-file-validate not installed; skipped"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml"
else
  echo "appstreamcli not installed; skipped"
fi
if command -v lintian >/dev/null; then
  # Running as root is the CI machine's way; lintian only mentions it.
  lintian --fail-on error "$deb"
  echo "lintian: no errors"
else
  echo "lintian not installed; skipped"
fi
