#!/usr/bin/env bash
# Starts the loopback test servers, points the application at them and runs it
# in this terminal. The servers run in a session of their own, so Ctrl-C
# reaches only the application; they are stopped, and waited for, once it ends.
# SIGTERM, SIGINT and SIGHUP sent to this script (a closing terminal, a CI
# limit, a process manager) are passed on to the application, which stops as
# at `quit`; the script ends with the application's status.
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
pipes=$(mktemp -d)
mkfifo "$pipes/servers" "$pipes/application"
setsid "$gateway" >"$pipes/servers" 2>>"$log" &
gateway_pid=$!
drain_pid=
# Waits for a child to end: a signal this script traps cuts `wait` short.
wait_for() {
  while kill -0 "$1" 2>/dev/null; do wait "$1" 2>/dev/null || true; done
}
stop_gateway() {
  kill "$gateway_pid" 2>/dev/null || true
  wait_for "$gateway_pid"
  if [ -n "$drain_pid" ]; then wait_for "$drain_pid"; fi
  rm -rf "$pipes"
}
trap stop_gateway EXIT

# The servers print one "MIREVO_NAME=value" line per peer, then "ready".
exec 3<"$pipes/servers"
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
drain_pid=$!
exec 3<&-

# The application runs in the background, so that this script takes its
# signals at once (bash holds a trap while a foreground child runs) and
# passes them on; one that comes before it has started is passed on once it
# has. It reads this script's standard input (a background job's is
# otherwise /dev/null), and Ctrl-C and Ctrl-\ reach it at their defaults (a
# background job starts with them ignored). Ctrl-C reaches it twice, from
# the terminal and passed on; the first stops it.
app_pid=
signal_before_start=
pass_on() {
  if [ -n "$app_pid" ]; then
    kill -s "$1" "$app_pid" 2>/dev/null || true
  else
    signal_before_start=$1
  fi
}
for signal in TERM INT HUP; do
  # shellcheck disable=SC2064  # the signal's name is fixed here
  trap "pass_on $signal" "$signal"
done
exec 4<&0
# The pipe is opened both ways first, so that neither end's opening waits for
# the other (a child stopped before it opens its end would leave this script
# waiting); this script then keeps only a reading end.
exec 9<>"$pipes/application"
env --default-signal=INT,QUIT "$app" <&4 4<&- 9>"$pipes/application" &
app_pid=$!
exec 4<&- 8<"$pipes/application" 9>&-
if [ -n "$signal_before_start" ]; then pass_on "$signal_before_start"; fi

# Only the application holds a writing end of the pipe, and nothing is
# written, so reading it ends when the application has ended (a trapped
# signal cuts a read short). Bash's `wait` would not do: a signal trapped
# just as it reaps the application can lose the application's status, and
# `wait` then waits on for the servers.
while read -r -u 8 _ || [ $? -gt 128 ]; do :; done
exec 8<&-
# Once the servers are stopped, `wait` has no other child to wait on.
stop_gateway
trap - EXIT
status=0
wait "$app_pid" || status=$?
exit "$status"
