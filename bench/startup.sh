#!/usr/bin/env bash
# Prints the time from process start to the login window, on the demo database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/build/morvaline-db" demo "$work/demo.fdb" >/dev/null
echo "$work/demo.fdb" > "$work/caminho.txt"
cd "$work"
for i in 1 2 3; do
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$root/build/bench/startup"
done
