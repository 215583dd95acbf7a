#!/usr/bin/env bash
# Serves the browser build (build-web/) on http://127.0.0.1:PORT/ (default 8080) with Python's
# static server, which gives .wasm its application/wasm type. Any static host does the same job.
# Usage: web/serve.sh [PORT] [ADDRESS]   (ADDRESS 0.0.0.0 to open it to a phone on the network)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
port=${1:-8080}
address=${2:-127.0.0.1}
[ -f build-web/index.html ] && [ -f build-web/football.wasm ] ||
  { echo "web/serve.sh: build-web/ has no page yet: run web/build.sh first" >&2; exit 1; }
echo "web/serve.sh: serving build-web/ on http://$address:$port/" >&2
exec python3 -m http.server "$port" --bind "$address" --directory build-web
