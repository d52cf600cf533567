#!/usr/bin/env bash
# Starts the loopback test servers, points the application at them and runs it
# in this terminal. The servers stop when the application does.
set -euo pipefail
build_dir=${1:-build/release}
gateway="$build_dir/tests/gateway/mirevo-gateway"
app="$build_dir/app/mirevo"

export MIREVO_DATA_DIR=${MIREVO_DATA_DIR:-$PWD/build/run-data}
mkdir -p "$MIREVO_DATA_DIR"

if [ -x "$gateway" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$gateway" >"$fifo" &
  gateway_pid=$!
  trap 'kill $gateway_pid 2>/dev/null || true; rm -f "$fifo"' EXIT
  # The servers print one "MIREVO_NAME=value" line per peer, then "ready".
  exec 3<"$fifo"
  while IFS= read -r line <&3; do
    [ "$line" = ready ] && break
    case "$line" in MIREVO_*=*) export "${line?}" ;; esac
  done
  # Keep draining what the servers print, into a log beside the data.
  cat <&3 >"$MIREVO_DATA_DIR/gateway.log" &
fi

"$app"
