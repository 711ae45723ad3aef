#!/usr/bin/env bash
# scripts/run without a display must stop before it installs or builds
# anything: a cmake that is called leaves a mark.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake apt-get sudo; do
  printf '#!/bin/sh\necho %s >> "%s/called"\n' "$tool" "$work" > "$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" \
  bash "$source_dir/scripts/run" > "$work/out" 2>&1
status=$?

fail=0
if [ "$status" -ne 1 ]; then
  echo "expected exit status 1, got $status"; fail=1
fi
if ! grep -q "There is no display" "$work/out"; then
  echo "expected the no-display message, got:"; cat "$work/out"; fail=1
fi
if [ -e "$work/called" ]; then
  echo "ran before checking the display: $(tr '\n' ' ' < "$work/called")"; fail=1
fi
exit "$fail"
