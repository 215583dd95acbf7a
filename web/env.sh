# The environment of the browser build, shared by web/build.sh, web/serve.sh and the tests:
# where the dependency cache lives, and Debian's node modules for emscripten's tools.
export FOOTBALL_WEB_CACHE=${FOOTBALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/football-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EM_CACHE=${EM_CACHE:-/usr/share/emscripten/cache}
