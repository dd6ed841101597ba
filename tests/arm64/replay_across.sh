#!/usr/bin/env bash
# Every mission of the level buttons (4 quarries x 8 levels) played by the hunting bot on one
# architecture and replayed on the other, both ways: each replay must end as recorded.
#   replay_across.sh NATIVE_DINOSCOPE CROSS_DINOSCOPE EMULATOR...
# Prints one line a mission and whether the two architectures' own recordings came out the same
# byte for byte (they need not: floating point may differ in the last bits, docs/arm64.md).
set -uo pipefail
native=$1
cross=$2
shift 2
emulator=("$@")
if [ ! -x "$native" ]; then
  echo "replay across: no native dinoscope at $native (build it: scripts/build release dinoscope)"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/dino-across-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work  # the replays' scratch games go here too

failed=0 same=0 total=0
printf '%-9s %-28s %-28s %s\n' mission "x86-64 -> arm64" "arm64 -> x86-64" "recordings"
for quarry in stag rabbit wolf boar; do
  for level in 1 2 3 4 5 6 7 8; do
    m=$quarry:$level
    d=$work/$quarry-$level
    total=$((total + 1))
    "$native" --data-dir "$d/native" --headless --autoplay "$m" >"$d.native.log" 2>&1
    "${emulator[@]}" "$cross" --data-dir "$d/cross" --headless --autoplay "$m" >"$d.cross.log" 2>&1
    there="no recording" back="no recording"
    if [ -f "$d/native/last-hunt.replay" ]; then
      there=$("${emulator[@]}" "$cross" --headless --replay "$d/native/last-hunt.replay" 2>&1)
      [ $? -eq 0 ] && there="ended as recorded" || failed=$((failed + 1))
    else
      failed=$((failed + 1))
    fi
    if [ -f "$d/cross/last-hunt.replay" ]; then
      back=$("$native" --headless --replay "$d/cross/last-hunt.replay" 2>&1)
      [ $? -eq 0 ] && back="ended as recorded" || failed=$((failed + 1))
    else
      failed=$((failed + 1))
    fi
    alike=differ
    if cmp -s "$d/native/last-hunt.replay" "$d/cross/last-hunt.replay"; then
      alike=identical
      same=$((same + 1))
    fi
    printf '%-9s %-28s %-28s %s\n' "$m" "${there##*: }" "${back##*: }" "$alike"
    if [ "$there" != "ended as recorded" ] || [ "$back" != "ended as recorded" ]; then
      echo "  recorded on x86-64: $(tail -n 1 "$d.native.log")"
      echo "  recorded on arm64:  $(tail -n 1 "$d.cross.log")"
      echo "  x86-64 -> arm64: $there"
      echo "  arm64 -> x86-64: $back"
    fi
  done
done
echo "replay across: $same of $total missions recorded the same input on both architectures"
echo "$((total * 2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
