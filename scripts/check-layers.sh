#!/usr/bin/env bash
# Keeps the engine's layers one-way: a layer includes only layers below it,
# engine/ never includes game/, and each third-party library is included by
# its one owning folder only.
set -euo pipefail
cd "$(dirname "$0")/.."

# Bottom to top. A layer may include itself and anything before it.
LAYERS=(core ecs scene content physics nav anim fx input ui vcam sdk audio render app)
declare -A RANK
for i in "${!LAYERS[@]}"; do RANK[${LAYERS[$i]}]=$i; done

# library include pattern -> folders allowed to include it
declare -A OWNERS=(
  ['(btBulletDynamicsCommon|BulletCollision|BulletDynamics|LinearMath|bullet/)']='engine/physics'
  ['(Recast|Detour|recastnavigation/)']='engine/nav'
  ['sqlite3\.h']='engine/core'
  ['SDL2?/|SDL\.h']='engine/app engine/input engine/sdk'
  ['(GL/|GLES3/|EGL/|glad/)']='engine/render'
  ['nlohmann/']='engine/content'
  ['(AL/|stb/stb_vorbis)']='engine/audio'
  # the browser sides of the platform parts (*_web.cpp), navigation's among them
  ['emscripten']='engine/app engine/core engine/ecs engine/input engine/sdk engine/audio engine/nav'
)

fail=0
while IFS= read -r file; do
  [[ -f "$file" ]] || continue
  dir=$(dirname "$file")
  layer=""
  if [[ "$file" == engine/* ]]; then
    layer=$(cut -d/ -f2 <<<"$file")
    if [[ -z "${RANK[$layer]+x}" ]]; then
      echo "layers: $file is in engine/$layer, which is not in the layer list of scripts/check-layers.sh" >&2
      fail=1
      continue
    fi
  fi
  while IFS= read -r line; do
    inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1/' <<<"$line")
    if [[ -n "$layer" ]]; then
      if [[ "$inc" == game/* ]]; then
        echo "layers: $file includes $inc: engine/ never includes game/" >&2; fail=1
      elif [[ "$inc" == engine/* ]]; then
        other=$(cut -d/ -f2 <<<"$inc")
        if [[ -n "${RANK[$other]+x}" && ${RANK[$other]} -gt ${RANK[$layer]} ]]; then
          echo "layers: $file includes $inc: engine/$layer sits below engine/$other" >&2; fail=1
        fi
      fi
    fi
    for pattern in "${!OWNERS[@]}"; do
      if [[ "$inc" =~ ^$pattern ]]; then
        ok=0
        for owner in ${OWNERS[$pattern]}; do [[ "$dir" == "$owner" || "$dir" == "$owner"/* ]] && ok=1; done
        # Tests and benchmarks of a layer may reach the library too.
        for owner in ${OWNERS[$pattern]}; do [[ "$dir" == "tests/$owner"* ]] && ok=1; done
        if [[ $ok -eq 0 ]]; then
          echo "layers: $file includes $inc, which only ${OWNERS[$pattern]} may include" >&2; fail=1
        fi
      fi
    done
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- 'engine/*' 'game/*' 'tools/*' | grep -E '\.(h|cpp)$')

if [[ $fail -ne 0 ]]; then exit 1; fi
echo "layers: ok"
