#!/usr/bin/env bash
# The balancing report in a real browser: plays a small batch at two skills over a few levels,
# writes its report, and has check.mjs open it in Debian's headless chromium (driven by
# playwright-core from this folder's lock file, never a downloaded browser) and compare every
# number with the summaries beside it. Exit 77 (skipped) when chromium or node is missing;
# scripts/deps.sh installs both.
#
#   tests/report/run.sh FOOTBALL_BINARY [SCREENSHOT.png]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
football="$1"
screenshot="${2:-}"

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (scripts/deps.sh installs it)"; exit 77; }
done
chromium="${CHROMIUM:-$(command -v chromium || true)}"
[ -x "$chromium" ] || { echo "run.sh: chromium is missing (scripts/deps.sh installs it)"; exit 77; }

# playwright-core as the lock file pins it; a lock on the folder keeps two runs from racing.
exec 9>"$here/.install.lock"
flock -w 300 9
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  timeout 240 npm ci --prefix "$here" --no-audit --no-fund --loglevel=error
fi
flock -u 9

scratch="$(mktemp -d /tmp/football-report-check-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
timeout 600 "$football" --headless --levels 4-6 --matches 4 --bot-skill 0.2,0.8 --seed 1 \
  --settings "$scratch/settings.json" --report "$scratch/report.html"
CHROMIUM="$chromium" timeout 120 node "$here/check.mjs" "$scratch/report.html" "$scratch/report.jsonl" $screenshot
