#!/usr/bin/env bash
# Prints the time from process start to the login window, on the demo
# database or on the school whose database is given:
#   bench/startup.sh [SCHOOL.fdb]   (e.g. one built by build/bench/gera_escola)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -ge 1 ]; then
  realpath "$1" > "$work/caminho.txt"
else
  "$root/build/morvaline-db" demo "$work/demo.fdb" >/dev/null
  echo "$work/demo.fdb" > "$work/caminho.txt"
fi
cd "$work"
for i in 1 2 3; do
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$root/build/bench/startup"
done
