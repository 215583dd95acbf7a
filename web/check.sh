#!/usr/bin/env bash
# The browser build's checks, as CI runs them: install what it needs (web/deps.sh), build the
# dependencies (cached) and the game (web/build.sh), run the engine and game tests under node,
# then play a whole match in headless chromium with touch strokes (tests/web/match.mjs).
# Each step has a time limit, so a stuck step fails with its name instead of hanging.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

step() {
  local limit=$1 name=$2
  shift 2
  echo "== web: $name" >&2
  local started=$SECONDS rc=0
  timeout --kill-after=10 "$limit" "$@" || rc=$?
  [ "$rc" -eq 124 ] && echo "web/check.sh: '$name' took longer than $limit" >&2
  [ "$rc" -eq 0 ] || { echo "web/check.sh: '$name' failed (exit $rc)" >&2; exit 1; }
  echo "== web: $name took $((SECONDS - started)) s" >&2
}

step 10m "install (web/deps.sh)" bash web/deps.sh
step 40m "build (web/build.sh)" bash web/build.sh
step 15m "tests under node" ctest --test-dir build-web -j4 --output-on-failure --no-tests=error
step 5m "playwright-core from npm" npm ci --prefix tests/web --no-audit --no-fund
step 10m "a match in headless chromium" node tests/web/match.mjs
