#!/usr/bin/env bash
# Checks of the generated script API against what is checked in and what editors load.
# Usage: api_checks.sh CHECK ZEFHOST SOURCE_DIR WORK_DIR
#   reference  docs/api.md is what `zefhost api` writes now
#   luals      the language-server definitions load as Lua and name every class
#   lint       luacheck with the generated standard: content/ and tests/ are clean, a
#              misspelt class is flagged
#   guide      the Application.lua shown in docs/scripting.md is the one the suite runs
set -euo pipefail
check="$1" zefhost="$2" source="$3" work="$4"
mkdir -p "$work"

case "$check" in
  reference)
    "$zefhost" api --format markdown > "$work/api.md"
    if ! diff -u "$source/docs/api.md" "$work/api.md"; then
      echo "docs/api.md is out of date; refresh it with: zefhost api --format markdown > docs/api.md" >&2
      exit 1
    fi
    ;;
  luals)
    "$zefhost" api --format luals > "$work/host.lua"
    luajit -e "assert(loadfile('$work/host.lua'))"
    "$zefhost" api --format markdown | sed -n 's/^### //p' | sort > "$work/markdown-classes"
    sed -n 's/^---@class \([^ ]*\).*/\1/p' "$work/host.lua" | sort > "$work/luals-classes"
    # Every class of the reference is declared; the declarations add only the namespaces.
    missing="$(comm -23 "$work/markdown-classes" "$work/luals-classes")"
    if [ -n "$missing" ]; then echo "classes missing from the definitions: $missing" >&2; exit 1; fi
    ;;
  lint)
    "$zefhost" api --format luacheck > "$work/zefhost.luacheck"
    cd "$source"
    ZEF_LUACHECK_STD="$work/zefhost.luacheck" luacheck --no-color -q content tests --exclude-files 'tests/api/fixtures/*'
    if ZEF_LUACHECK_STD="$work/zefhost.luacheck" luacheck --no-color tests/api/fixtures/misspelt.lua > "$work/misspelt.out"; then
      echo "luacheck did not flag the misspelt class" >&2; exit 1
    fi
    grep -q "undefined field 'SolitaireSeed.SeedSytem'" "$work/misspelt.out" || { cat "$work/misspelt.out" >&2; exit 1; }
    ;;
  guide)
    # The first lua code block of the guide, compared with the test's script.
    awk '/^```lua$/ {inside=1; next} inside && /^```$/ {exit} inside {print}' "$source/docs/scripting.md" > "$work/guide.lua"
    if ! diff -u "$source/tests/content_src/scripting_guide/packages/game/scripts/Application.lua" "$work/guide.lua"; then
      echo "docs/scripting.md shows another Application.lua than tests/content_src/scripting_guide" >&2
      exit 1
    fi
    ;;
  *)
    echo "api_checks.sh: unknown check '$check'" >&2; exit 2 ;;
esac
