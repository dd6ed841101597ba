#!/usr/bin/env bash
# The layer check refuses game code that includes the engine or a tool, and the renderer a
# runtime module past look/ and core/ (input, the clip player), naming file and line:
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
grep -q 'src/platform/render/draws.cpp:3: the renderer includes "platform/input/input.h"' <<<"$out" ||
  fail "no fault for the renderer reading a runtime module's own header"
grep -q 'src/platform/render/draws.cpp:4: the renderer includes "platform/anim/clip_player.h"' <<<"$out" ||
  fail "no fault for the renderer reading the clip player instead of the models' description"
! grep -q 'draws.cpp:2:' <<<"$out" || fail "the renderer was refused a look/ description"
# The tool includes the game below it, which is its right.
! grep -q 'src/tool/' <<<"$out" || fail "a tool was refused for including the game"
echo "layers check: refuses the engine and tools in game code, and input and anim/ in the renderer"
