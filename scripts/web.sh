#!/usr/bin/env bash
# The browser build: installs what is missing (emscripten, chromium), builds the six libraries
# the app links from Debian's source packages into build/web-deps once, builds the app into
# build/web and serves the page's own folder (build/web/site: the page and the program, nothing
# of the build) on loopback, without folder listings.
#
#   bash scripts/web.sh            install, build, serve on http://127.0.0.1:8080/
#   bash scripts/web.sh build      install and build only
#   bash scripts/web.sh serve      serve what was built
#   bash scripts/web.sh checks     build, and install the npm packages of the checks (web/checks)
# PARVEL_WEB_PORT picks another port, PARVEL_WEB_BIND another address, PARVEL_WEB_CERT and
# PARVEL_WEB_KEY (PEM files) serve HTTPS: see the README for a phone.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps="$root/build/web-deps"
out="$root/build/web"
jobs=${PARVEL_WEB_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=${EM_CACHE:-/usr/share/emscripten/cache}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else
    echo "web.sh: need root (or sudo) for: $*" >&2
    exit 1
  fi
}

install_missing() {
  local missing=()
  for p in emscripten chromium dpkg-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # npm comes with some Node.js packages (which then conflict with Debian's npm).
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web.sh: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Debian's source packages of the libraries. The security pool's source files answer 404, so
# the main archive's versions are taken (see the README's security notes).
fetch_sources() {
  local src="$deps/src"
  mkdir -p "$src"
  local want=(pugixml pcre2 utf8proc libpng1.6 freetype zlib)
  local need=()
  for p in "${want[@]}"; do
    compgen -G "$src/$p-[0-9]*/" >/dev/null || need+=("$p")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  if ! apt-get source --help >/dev/null 2>&1 || [ -z "$(apt-cache showsrc zlib 2>/dev/null)" ]; then
    echo "web.sh: adding Debian's source archive to apt" >&2
    as_root tee /etc/apt/sources.list.d/parvel-web-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    as_root apt-get update -qq
  fi
  (cd "$src" && apt-get source -qq "${need[@]}" 2>&1 | grep -v "^dpkg-source: info" >&2 || true)
  for p in "${need[@]}"; do
    compgen -G "$src/$p-[0-9]*/" >/dev/null || { echo "web.sh: the source of $p could not be had" >&2; exit 1; }
  done
}

# Runs a step with its output in a log, shown only when the step fails.
quiet() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; echo "web.sh: failed: $*" >&2; exit 1; }
}

build_libraries() {
  local stamp="$deps/prefix/.built"
  [ -f "$stamp" ] && return 0
  fetch_sources
  local src="$deps/src" prefix="$deps/prefix" work="$deps/work"
  rm -rf "$prefix" "$work"
  mkdir -p "$prefix" "$work"
  local flags="-O2"
  local cm=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags"
    -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF --no-warn-unused-cli -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix")
  echo "web.sh: building zlib, pugixml, PCRE2, utf8proc, libpng, FreeType for the browser (once)" >&2
  # zlib's CMake fails under emscripten; its own configure builds the static library.
  local z; z=$(echo "$src"/zlib-[0-9]*/)
  cp -r "$z" "$work/zlib"
  (cd "$work/zlib" && export CFLAGS="$flags" && quiet "$work/zlib.log" emconfigure ./configure --static --prefix="$prefix" &&
    quiet "$work/zlib.log" emmake make -j"$jobs" libz.a && quiet "$work/zlib.log" emmake make install)
  cmake_library() {
    local name=$1 source=$2
    shift 2
    quiet "$work/$name.log" emcmake cmake -S "$source" -B "$work/$name" "${cm[@]}" "$@"
    quiet "$work/$name.log" cmake --build "$work/$name" -j"$jobs" --target install
  }
  cmake_library pugixml "$(echo "$src"/pugixml-[0-9]*/)"
  cmake_library pcre2 "$(echo "$src"/pcre2-[0-9]*/)" -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_SUPPORT_UNICODE=ON \
    -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF
  cmake_library utf8proc "$(echo "$src"/utf8proc-[0-9]*/)"
  cmake_library libpng "$(echo "$src"/libpng1.6-[0-9]*/)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  # FreeType with the zlib above (its own copy would clash with it at the link).
  cmake_library freetype "$(echo "$src"/freetype-[0-9]*/)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  rm -rf "$work"
  touch "$stamp"
}

# The checks' npm packages (web/package-lock.json), installed once.
install_npm_packages() {
  local lock="$root/web/package-lock.json" stamp="$root/web/node_modules/.parvel-lock"
  if [ -f "$stamp" ] && cmp -s "$lock" "$stamp"; then return 0; fi
  (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$lock" "$stamp"
}

build_app() {
  mkdir -p "$out"
  quiet "$out/configure.log" emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPARVEL_TESTS=OFF -DPARVEL_BENCH=OFF -DPARVEL_WEB_DEPS="$deps/prefix"
  cmake --build "$out" -j"$jobs"
}

serve() {
  local port=${PARVEL_WEB_PORT:-8080} bind=${PARVEL_WEB_BIND:-127.0.0.1} site="$out/site"
  [ -f "$site/index.html" ] || { echo "web.sh: nothing built in $site" >&2; exit 1; }
  # HTTPS (a phone's browser offers WebXR only to a secure page) with the certificate and key files.
  exec /usr/bin/python3 "$root/scripts/serve_page.py" "$site" "$bind" "$port" "${PARVEL_WEB_CERT:-}" \
    "${PARVEL_WEB_KEY:-${PARVEL_WEB_CERT:-}}"
}

case "${1:-all}" in
  all) install_missing; build_libraries; build_app; serve ;;
  build) install_missing; build_libraries; build_app ;;
  libraries) install_missing; build_libraries ;;
  checks) install_missing; build_libraries; build_app; install_npm_packages ;;
  serve) serve ;;
  *) echo "usage: bash scripts/web.sh [build|libraries|checks|serve]" >&2; exit 2 ;;
esac
