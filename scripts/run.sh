#!/usr/bin/env bash
# Starts the loopback test servers, points the application at them and runs it
# in this terminal. The servers run in a session of their own, so Ctrl-C
# reaches only the application; they are stopped, and waited for, once it ends.
# They keep their sample world in the data folder, so a later run continues
# it; FRESH=1 starts them from the world as shipped. What they say goes to
# gateway.log beside it, each start after the ones before.
set -euo pipefail
build_dir=${1:-build/release}
gateway="$build_dir/tests/gateway/mirevo-gateway"
app="$build_dir/app/mirevo"

export MIREVO_DATA_DIR=${MIREVO_DATA_DIR:-$PWD/build/run-data}
# The peers are on this machine: the device starts on Wi-Fi even where this
# machine has no other interface up (`network off` at the prompt cuts it).
export MIREVO_NETWORK=${MIREVO_NETWORK:-wifi}
mkdir -p "$MIREVO_DATA_DIR"
log="$MIREVO_DATA_DIR/gateway.log"

if [ ! -x "$gateway" ] || [ ! -x "$app" ]; then
  echo "run.sh: $gateway or $app is missing; build them first (make run does)" >&2
  exit 1
fi

if [ "${FRESH:-}" = 1 ]; then
  export MIREVO_SAMPLE_WORLD_FRESH=1
fi

echo "== mirevo-gateway started $(date '+%Y-%m-%d %H:%M:%S %z')" >>"$log"
fifo=$(mktemp -u)
mkfifo "$fifo"
setsid "$gateway" >"$fifo" 2>>"$log" &
gateway_pid=$!
stop_gateway() {
  kill "$gateway_pid" 2>/dev/null || true
  wait "$gateway_pid" 2>/dev/null || true
  rm -f "$fifo"
}
trap stop_gateway EXIT

# The servers print one "MIREVO_NAME=value" line per peer, then "ready".
exec 3<"$fifo"
ready=no
while IFS= read -r -t 60 line <&3; do
  if [ "$line" = ready ]; then
    ready=yes
    break
  fi
  case "$line" in
    # The stand-ins' own settings are shown beside what they say.
    MIREVO_SAMPLE_*=*) export "${line?}"; echo "mirevo-gateway: $line" ;;
    # The device's zone, which the restaurants' hours are read in, stays the
    # one given (MIREVO_TIME_ZONE=Europe/Berlin make run).
    MIREVO_TIME_ZONE=*) [ -n "${MIREVO_TIME_ZONE:-}" ] || export "${line?}" ;;
    MIREVO_*=*) export "${line?}" ;;
    sample:*) echo "mirevo-gateway: $line" ;;
  esac
done
if [ "$ready" != yes ]; then
  echo "run.sh: the loopback servers did not start; what they said is at the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
# Keep draining what the servers print, into the log beside the data.
cat <&3 >>"$log" &
exec 3<&-

status=0
"$app" || status=$?
exit "$status"
