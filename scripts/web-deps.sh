#!/usr/bin/env bash
# Builds the C and C++ libraries the browser build links (Bullet, SQLite) from
# Debian's own source packages with Emscripten, into build/web-deps/. The sources
# come through `apt-get source` with a sources list of our own in that folder,
# so the machine's apt configuration is never touched. A library already built
# is kept; delete build/web-deps to start again.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DEPS=${RM_WEB_DEPS:-$ROOT/build/web-deps}
PREFIX=$DEPS/prefix
JOBS=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$DEPS/src" "$PREFIX/lib" "$PREFIX/include"

# Headers-only libraries come from the machine's Debian packages as they are.
for lib in glm nlohmann stb; do
  [[ -e "$PREFIX/include/$lib" ]] || ln -s "/usr/include/$lib" "$PREFIX/include/$lib"
done

fetch() { # fetch <source package>: unpacks it under $DEPS/src once
  local pkg=$1
  if compgen -G "$DEPS/src/$pkg-*/" >/dev/null; then return; fi
  local apt=$DEPS/apt
  mkdir -p "$apt/lists/partial"
  cat >"$apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoDropPrivs=1)
  [[ -f "$apt/lists/.updated" ]] || { apt-get -q "${opts[@]}" update >/dev/null && touch "$apt/lists/.updated"; }
  (cd "$DEPS/src" && apt-get -q "${opts[@]}" source --download-only "$pkg" >/dev/null)
  local dsc
  dsc=$(ls "$DEPS/src/${pkg}"_*.dsc | head -1)
  (cd "$DEPS/src" && dpkg-source --no-check -x "$dsc" >/dev/null)
}

if [[ ! -f "$PREFIX/lib/libbullet.a" ]]; then
  echo "web-deps: bullet"
  fetch bullet
  src=$(ls -d "$DEPS"/src/bullet-*/src | head -1)
  obj=$DEPS/obj/bullet
  mkdir -p "$obj"
  # Bullet's own one-file-per-library units: three compiles instead of hundreds.
  for unit in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
    em++ -O2 -std=c++17 -w -I"$src" \
      -c "$src/$unit.cpp" -o "$obj/$unit.o" &
  done
  wait
  emar rcs "$PREFIX/lib/libbullet.a" "$obj"/*.o
  mkdir -p "$PREFIX/include/bullet"
  (cd "$src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;
    cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$PREFIX/include/bullet/")
fi

if [[ ! -f "$PREFIX/lib/libsqlite3.a" ]]; then
  echo "web-deps: sqlite3"
  fetch sqlite3
  src=$(ls -d "$DEPS"/src/sqlite3-*/ | head -1)
  # The full source tree makes its amalgamation with tclsh; the host compiler
  # builds the generators, Emscripten compiles the result.
  if [[ ! -f "$src/sqlite3.c" ]]; then
    (cd "$src" && ./configure --quiet >/dev/null && make -s -j"$JOBS" sqlite3.c sqlite3.h >/dev/null)
  fi
  obj=$DEPS/obj/sqlite3
  mkdir -p "$obj"
  # No threads in the page, and one program per database: exclusive locking lets
  # the write-ahead log live in memory, without the shared-memory file.
  emcc -O2 -w -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DQS=0 -c "$src/sqlite3.c" -o "$obj/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$obj/sqlite3.o"
  cp "$src/sqlite3.h" "$PREFIX/include/"
fi
echo "web-deps: ready in $PREFIX"
