#!/usr/bin/env bash
# Starts the loopback test servers, points the application at them and runs it
# in this terminal. The servers run in a session of their own, so Ctrl-C
# reaches only the application; they are stopped, and waited for, once it ends.
# SIGTERM, SIGINT and SIGHUP sent to this script (a closing terminal, a CI
# limit, a process manager) are passed on to the application, which stops as
# at `quit`; the script ends with the application's status. One that comes
# before the application is started ends the run there, with the status a
# shell reports for that signal (143, 130, 129) and nothing started left.
# They keep their sample world in the data folder, so a later run continues
# it; FRESH=1 starts them from the world as shipped. What they say goes to
# gateway.log beside it, each start after the ones before.
set -euo pipefail

# Every trap first, so that no moment of the run loses a signal. Before the
# application is started a signal ends the run at the next step; while it
# starts, the signal waits until it has (a process not yet the application
# may drop it: bash as it forks, or a background job, which ignores INT);
# from then on each one goes to it.
stop_signal=
app_state=before
gateway_pid=
drain_pid=
app_pid=
on_signal() {
  if [ "$app_state" = started ]; then
    kill -s "$1" "$app_pid" 2>/dev/null || true
  else
    stop_signal=${stop_signal:-$1}
  fi
}
for signal in TERM INT HUP; do
  # shellcheck disable=SC2064  # the signal's name is fixed here
  trap "on_signal $signal" "$signal"
done
# Waits for a child to end: a signal this script traps cuts `wait` short.
wait_for() {
  while kill -0 "$1" 2>/dev/null; do wait "$1" 2>/dev/null || true; done
}
stop_gateway() {
  if [ -n "$gateway_pid" ]; then
    kill "$gateway_pid" 2>/dev/null || true
    wait_for "$gateway_pid"
  fi
  if [ -n "$drain_pid" ]; then wait_for "$drain_pid"; fi
}
trap stop_gateway EXIT
# Ends the run here if a signal has come, as stopped by it.
stop_if_asked() {
  if [ -n "$stop_signal" ]; then exit $((128 + $(kill -l "$stop_signal"))); fi
}
# Runs a command to its end in the background: a signal cuts a wait short
# and is taken at once, where a foreground command holds the trap off until
# it ends, and bash drops an INT sent to this script alone if the command
# ends well.
run_step() {
  "$@" &
  local pid=$! status=0
  wait "$pid" || status=$?
  if [ -n "$stop_signal" ]; then
    wait_for "$pid"
    stop_if_asked
  fi
  return "$status"
}
# Opens a pipe as descriptors $1 (its reading end) and $2 (its writing end),
# with no file to remove afterwards: the pipe of a process substitution,
# opened again both ways. Neither opening waits, as a named pipe's would.
open_pipe() {
  local both
  exec {both}<> <(:)
  eval "exec $1</dev/fd/$both $2>/dev/fd/$both {both}>&-"
}

build_dir=${1:-build/release}
gateway="$build_dir/tests/gateway/mirevo-gateway"
app="$build_dir/app/mirevo"

export MIREVO_DATA_DIR=${MIREVO_DATA_DIR:-$PWD/build/run-data}
# The peers are on this machine: the device starts on Wi-Fi even where this
# machine has no other interface up (`network off` at the prompt cuts it).
export MIREVO_NETWORK=${MIREVO_NETWORK:-wifi}
run_step mkdir -p "$MIREVO_DATA_DIR"
log="$MIREVO_DATA_DIR/gateway.log"

if [ ! -x "$gateway" ] || [ ! -x "$app" ]; then
  echo "run.sh: $gateway or $app is missing; build them first (make run does)" >&2
  exit 1
fi

if [ "${FRESH:-}" = 1 ]; then
  export MIREVO_SAMPLE_WORLD_FRESH=1
fi

run_step date '+== mirevo-gateway started %Y-%m-%d %H:%M:%S %z' >>"$log"
stop_if_asked
# The servers write to a pipe of which this script keeps only the reading end.
open_pipe 3 6
setsid "$gateway" >&6 3<&- 6>&- 2>>"$log" &
gateway_pid=$!
exec 6>&-
stop_if_asked

# The servers print one "MIREVO_NAME=value" line per peer, then "ready".
ready=no
while true; do
  line=
  if IFS= read -r -t 60 line <&3; then
    if [ "$line" = ready ]; then
      ready=yes
      break
    fi
  elif [ $? -le 128 ] || [ -z "$stop_signal" ]; then
    # The servers ended, or the time is up (a signal cuts the read short).
    break
  fi
  stop_if_asked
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
stop_if_asked
if [ "$ready" != yes ]; then
  echo "run.sh: the loopback servers did not start; what they said is at the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
# Keep draining what the servers print, into the log beside the data.
cat <&3 >>"$log" &
drain_pid=$!
exec 3<&-
stop_if_asked

# The application runs in the background, so that this script takes its
# signals at once (bash holds a trap while a foreground child runs) and
# passes them on. It reads this script's standard input (a background job's
# is otherwise /dev/null), and Ctrl-C and Ctrl-\ reach it at their defaults
# (a background job starts with them ignored). Ctrl-C reaches it twice, from
# the terminal and passed on; the first stops it.
# It holds the only writing end of a pipe: it writes "started" there once
# its stop signals are its own, and the pipe ends when it has ended.
open_pipe 8 9
exec 4<&0
app_state=starting
MIREVO_STARTED_FD=9 env --default-signal=INT,QUIT "$app" <&4 4<&- 8<&- &
app_pid=$!
exec 4<&- 9>&-

# Bash's `wait` would not do for the application's end: a signal trapped
# just as it reaps the application can lose the application's status, and
# `wait` then waits on for the servers. A trapped signal cuts a read short.
while true; do
  line=
  if read -r -u 8 line; then
    if [ "$line" = started ] && [ "$app_state" = starting ]; then
      app_state=started
      if [ -n "$stop_signal" ]; then kill -s "$stop_signal" "$app_pid" 2>/dev/null || true; fi
    fi
  elif [ $? -le 128 ]; then
    break
  fi
done
exec 8<&-
# Once the servers are stopped, `wait` has no other child to wait on.
stop_gateway
trap - EXIT
status=0
wait "$app_pid" || status=$?
exit "$status"
