#!/usr/bin/env bash
# Installs every Debian package Rungmark needs to build, test and run.
# Idempotent: only missing packages are installed. Without root it prints the
# exact apt command to run and exits non-zero. With --web it installs what the
# browser build and its test need instead (scripts/web-build, scripts/web-test).
set -euo pipefail

PACKAGES=(
  # compiler and build tools
  build-essential g++ make cmake ninja-build pkg-config git clang-format
  # libraries the engine sits on
  libsdl2-dev libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev
  libstb-dev libsqlite3-dev libopenal-dev libopenal1
  # GL, EGL and Mesa's software renderer for windowed, offscreen and test drawing
  libegl-dev libgl-dev libgles-dev libopengl-dev libglx-dev libegl-mesa0 libgl1-mesa-dri mesa-utils-bin
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the sanitizer and fuzzing build (clang's runtimes, and the symbolizer for reports)
  clang libclang-rt-14-dev llvm-14
  # the sound generator's OGG encoder (tools/sounds/make_sounds.py)
  vorbis-tools
  # the level generator and the balance script (tools/levels), and the test that the levels are its output
  python3
  # the game's font
  fonts-dejavu-core
  # a real window without a display, for screenshot checks
  xvfb xauth
)

if [[ "${1:-}" == "--web" ]]; then
  PACKAGES=(
    build-essential cmake ninja-build git
    # the compiler to WebAssembly; tclsh makes SQLite's amalgamation, dpkg-dev unpacks sources
    emscripten tcl dpkg-dev
    # headers-only libraries the page shares with the desktop build, and the font
    nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core
    # the browser test: Debian's Chromium driven by npm's puppeteer-core, and a server
    chromium python3 curl
  )
  # npm comes with a node from elsewhere (nodesource); Debian's own node needs Debian's npm.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run as root:" >&2
  echo "  sudo apt-get update && sudo $cmd" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086
$cmd
