#!/usr/bin/env bash
# The layer check refuses game code that includes the engine or a tool, naming file and line:
#   tests/layers/check_layers_test.sh CHECK_LAYERS_SCRIPT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(bash "$1" "$here/fixture/layers.txt" "$here/fixture/src" 2>&1)
status=$?
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
[ "$status" -ne 0 ] || fail "the check passed a game file that includes the engine and a tool"
grep -q 'src/quarry/reaches_up.cpp:3: game code includes the engine "platform/core/engine.h"' <<<"$out" ||
  fail "no fault for the engine include"
grep -q 'src/quarry/reaches_up.cpp:4: game code includes the tools header "tool/tool.h"' <<<"$out" ||
  fail "no fault for the tool include"
# The tool includes the game below it, which is its right.
! grep -q 'src/tool/' <<<"$out" || fail "a tool was refused for including the game"
echo "layers check: refuses the engine and tools in game code"
