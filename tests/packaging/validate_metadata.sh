#!/usr/bin/env bash
# Checks the desktop entry and the AppStream metainfo as desktops and software centres read them:
#   validate_metadata.sh DESKTOP_FILE METAINFO_FILE
# Exits 77 (a skip for CTest) when the validators are missing (desktop-file-utils, appstream).
set -euo pipefail
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is missing (install desktop-file-utils and appstream: scripts/setup)"
    exit 77
  fi
done
desktop-file-validate "$1"
appstreamcli validate --no-net --explain "$2"
