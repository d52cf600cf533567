#!/usr/bin/env bash
# Checks scripts/run.sh with stand-ins for the servers and the application:
#   run_test.sh <source dir> failing-servers | stops-servers | keeps-the-log | fresh-world | keeps-the-zone
#                            | passes-signals-on | stops-at-every-moment | make-passes-term-on
set -euo pipefail
source_dir=$1
case_name=$2
work=$(mktemp -d)
# Whatever a failing case leaves running is ended by the pid it noted.
end_what_is_left() {
  local noted
  for noted in "$work"/*/*-pid; do
    if [ -e "$noted" ]; then kill -KILL "$(cat "$noted")" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap end_what_is_left EXIT
mkdir -p "$work/build/tests/gateway" "$work/build/app"
export MIREVO_DATA_DIR="$work/data"

write_stand_in() {
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$1"
  chmod +x "$1"
}

# An application stand-in's stop: each signal noted, and the status a shell
# reports for it.
# shellcheck disable=SC2016  # the stand-ins expand these when they run
notes_each_stop='for name in TERM INT HUP; do
  trap "echo $name >>\"\$RUN_TEST_NOTES/stopped-by\"; exit $((128 + $(kill -l $name)))" $name
done'

# Servers that note their pid, run what $2 says before they are ready (at
# once without it) and run until a TERM.
write_servers_stand_in() {
  # shellcheck disable=SC2016
  write_stand_in "$1" '
echo $$ >"$RUN_TEST_NOTES/gateway-pid"
trap "exit 0" TERM
'"${2:-}"'
echo ready
while true; do sleep 0.05; done'
}

# Polls until the command succeeds, within a limit only a failure reaches.
wait_until() {
  local deadline=$((SECONDS + 30))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

# Whether a process runs (one that has ended and waits to be reaped does not).
running() {
  local state
  state=$(ps -o stat= -p "$1") || return 1
  [[ $state != Z* ]]
}

ended() { ! running "$1"; }

case "$case_name" in
  failing-servers)
    write_stand_in "$work/build/tests/gateway/mirevo-gateway" 'echo "port in use" >&2; exit 1'
    write_stand_in "$work/build/app/mirevo" "touch '$work/app-ran'"
    if bash "$source_dir/scripts/run.sh" "$work/build" 2>"$work/err"; then
      echo "run.sh succeeded although the servers failed"; exit 1
    fi
    grep -q "the loopback servers did not start" "$work/err" || { cat "$work/err"; exit 1; }
    grep -q "port in use" "$work/err" || { echo "the servers' own words are not shown"; exit 1; }
    [ ! -e "$work/app-ran" ] || { echo "the application ran without its peers"; exit 1; }
    ;;
  stops-servers)
    # Servers that take a while to stop, and note when they have.
    write_stand_in "$work/build/tests/gateway/mirevo-gateway" \
      "trap 'sleep 0.5; touch \"$work/servers-stopped\"; exit 0' TERM
echo MIREVO_EXAMPLE_URL=http://127.0.0.1:1
echo ready
while true; do sleep 0.1; done"
    write_stand_in "$work/build/app/mirevo" "[ \"\$MIREVO_EXAMPLE_URL\" = http://127.0.0.1:1 ] || exit 3"
    bash "$source_dir/scripts/run.sh" "$work/build"
    [ -e "$work/servers-stopped" ] || { echo "run.sh returned before the servers had stopped"; exit 1; }
    ;;
  keeps-the-log)
    # Two runs over one data folder: the second start adds to the log.
    write_stand_in "$work/build/tests/gateway/mirevo-gateway" \
      "echo \"peer said \$\$\" >&2
echo ready
trap 'exit 0' TERM
while true; do sleep 0.1; done"
    write_stand_in "$work/build/app/mirevo" "exit 0"
    bash "$source_dir/scripts/run.sh" "$work/build"
    bash "$source_dir/scripts/run.sh" "$work/build"
    log="$MIREVO_DATA_DIR/gateway.log"
    [ "$(grep -c '^== mirevo-gateway started ' "$log")" = 2 ] || { cat "$log"; echo "a start line per run"; exit 1; }
    [ "$(grep -c '^peer said ' "$log")" = 2 ] || { cat "$log"; echo "the first run's words were lost"; exit 1; }
    [ "$(sed -n 1p "$log" | cut -c1-26)" = "== mirevo-gateway started " ] || { cat "$log"; exit 1; }
    # Each start line names its time zone, as the servers' own lines do.
    [ "$(grep -cE '^== mirevo-gateway started [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}$' "$log")" = 2 ] ||
      { cat "$log"; echo "a start line without its time zone"; exit 1; }
    ;;
  fresh-world)
    # FRESH=1 reaches the servers as their setting; without it they continue.
    write_stand_in "$work/build/tests/gateway/mirevo-gateway" \
      "echo \"fresh=\${MIREVO_SAMPLE_WORLD_FRESH:-}\" >>'$work/asked'
echo ready
trap 'exit 0' TERM
while true; do sleep 0.1; done"
    write_stand_in "$work/build/app/mirevo" "exit 0"
    FRESH=1 bash "$source_dir/scripts/run.sh" "$work/build"
    bash "$source_dir/scripts/run.sh" "$work/build"
    [ "$(cat "$work/asked")" = "$(printf 'fresh=1\nfresh=')" ] || { cat "$work/asked"; exit 1; }
    ;;
  keeps-the-zone)
    # The servers name the device's zone; one the user gives wins.
    write_stand_in "$work/build/tests/gateway/mirevo-gateway" \
      "echo MIREVO_TIME_ZONE=Asia/Shanghai
echo ready
trap 'exit 0' TERM
while true; do sleep 0.1; done"
    write_stand_in "$work/build/app/mirevo" "echo \"\$MIREVO_TIME_ZONE\" >>'$work/zones'"
    MIREVO_TIME_ZONE=Europe/Berlin bash "$source_dir/scripts/run.sh" "$work/build"
    (unset MIREVO_TIME_ZONE; bash "$source_dir/scripts/run.sh" "$work/build")
    [ "$(cat "$work/zones")" = "$(printf 'Europe/Berlin\nAsia/Shanghai')" ] || { cat "$work/zones"; exit 1; }
    ;;
  passes-signals-on)
    # A signal to the wrapper (a CI limit, a process manager), or to its
    # whole process group (Ctrl-C, a closing terminal, a manager that stops
    # every process of a service): the application then has it twice.
    # The stand-ins note their pids in the folder of the way at hand; the
    # application notes each line it carries out and holds at "hold" until a
    # signal stops it, with the status a shell reports for that signal.
    export RUN_TEST_NOTES
    write_servers_stand_in "$work/build/tests/gateway/mirevo-gateway"
    # shellcheck disable=SC2016
    write_stand_in "$work/build/app/mirevo" '
'"$notes_each_stop"'
echo $$ >"$RUN_TEST_NOTES/app-pid"
echo started >&"$MIREVO_STARTED_FD"
while IFS= read -r line; do
  echo "$line" >>"$RUN_TEST_NOTES/ran"
  if [ "$line" = hold ]; then while true; do sleep 0.05; done; fi
done'
    # way: the signal, and whether it goes to the wrapper or to its group.
    for way in {TERM,INT,HUP}:{wrapper,group}; do
      signal=${way%:*}
      RUN_TEST_NOTES="$work/${way/:/-}"
      mkdir -p "$RUN_TEST_NOTES"
      mkfifo "$RUN_TEST_NOTES/lines"
      # In a session of its own, so that what is left of the run can be
      # found; Ctrl-C at its default, as in a terminal's foreground.
      env --default-signal=INT setsid bash "$source_dir/scripts/run.sh" "$work/build" \
        <"$RUN_TEST_NOTES/lines" >"$RUN_TEST_NOTES/out" 2>&1 &
      wrapper=$!
      echo "$wrapper" >"$RUN_TEST_NOTES/wrapper-pid"
      exec 5>"$RUN_TEST_NOTES/lines"
      printf 'first\nhold\nlast\n' >&5
      wait_until grep -qx hold "$RUN_TEST_NOTES/ran" 2>/dev/null ||
        { cat "$RUN_TEST_NOTES/out"; echo "$way: the application never read its lines"; exit 1; }
      if [ "${way#*:}" = group ]; then kill -s "$signal" -- "-$wrapper"; else kill -s "$signal" "$wrapper"; fi
      wait_until ended "$wrapper" || { echo "$way: the wrapper is still running"; exit 1; }
      status=0
      wait "$wrapper" || status=$?
      exec 5>&-
      # The wrapper ends only once the application and the servers have.
      app_pid=$(cat "$RUN_TEST_NOTES/app-pid")
      ended "$app_pid" || { echo "$way: the application outlived the wrapper"; exit 1; }
      ended "$(cat "$RUN_TEST_NOTES/gateway-pid")" || { echo "$way: the servers outlived the wrapper"; exit 1; }
      left=$(ps -o pid=,stat=,args= -s "$wrapper" | awk '$2 !~ /^Z/') || true
      [ -z "$left" ] || { echo "$way: left running:"; echo "$left"; exit 1; }
      [ "$(head -n 1 "$RUN_TEST_NOTES/stopped-by")" = "$signal" ] ||
        { cat "$RUN_TEST_NOTES/stopped-by"; echo "$way: the application was not told"; exit 1; }
      [ "$(cat "$RUN_TEST_NOTES/ran")" = "$(printf 'first\nhold')" ] ||
        { cat "$RUN_TEST_NOTES/ran"; echo "$way: a line ran after the signal"; exit 1; }
      [ "$status" = $((128 + $(kill -l "$signal"))) ] ||
        { cat "$RUN_TEST_NOTES/out"; echo "$way: run.sh ended with $status, not the application's status"; exit 1; }
    done
    ;;
  stops-at-every-moment)
    # A signal to the script at each moment of its start, held there by a
    # stand-in that waits for the test: while it makes the data folder or
    # dates the log (before the servers start), while the servers start,
    # once they are ready and the application's process has been forked but
    # is not yet the application (`env`, which then starts it), and while the
    # application starts, before it says it has (it drops signals until
    # then, as the forked shell does). The helpers' stand-ins are first on
    # the PATH the script is given; `mktemp` is there to show that no
    # temporary folder is made.
    export RUN_TEST_NOTES RUN_TEST_MOMENT
    helpers="$work/helpers"
    mkdir -p "$helpers" "$work/tmp"
    for helper in mkdir date env mktemp; do
      # shellcheck disable=SC2016  # the stand-ins expand these when they run
      write_stand_in "$helpers/$helper" '
if [ "$RUN_TEST_MOMENT" = '"$helper"' ]; then
  echo $$ >"$RUN_TEST_NOTES/'"$helper"'-pid"
  read -r _ <"$RUN_TEST_NOTES/gate"
fi
PATH=${PATH#*:}
exec '"$helper"' "$@"'
    done
    # shellcheck disable=SC2016
    write_servers_stand_in "$work/build/tests/gateway/mirevo-gateway" '
if [ "$RUN_TEST_MOMENT" = servers ]; then
  echo $$ >"$RUN_TEST_NOTES/servers-pid"
  read -r _ <"$RUN_TEST_NOTES/gate"
fi
echo MIREVO_EXAMPLE_URL=http://127.0.0.1:1'
    # shellcheck disable=SC2016
    write_stand_in "$work/build/app/mirevo" '
echo $$ >"$RUN_TEST_NOTES/app-pid"
if [ "$RUN_TEST_MOMENT" = application ]; then
  trap "" TERM INT HUP
  echo $$ >"$RUN_TEST_NOTES/application-pid"
  read -r _ <"$RUN_TEST_NOTES/gate"
fi
'"$notes_each_stop"'
echo started >&"${MIREVO_STARTED_FD:-2}"
while true; do sleep 0.05; done'
    real_env=$(command -v env)
    for run in {mkdir,date,servers,env,application}:{TERM,INT,HUP}; do
      RUN_TEST_MOMENT=${run%:*}
      signal=${run#*:}
      RUN_TEST_NOTES="$work/${run/:/-}"
      mkdir -p "$RUN_TEST_NOTES"
      mkfifo "$RUN_TEST_NOTES/gate"
      # Opened both ways, so that opening the gate waits for nobody.
      exec 7<>"$RUN_TEST_NOTES/gate"
      PATH="$helpers:$PATH" TMPDIR="$work/tmp" "$real_env" --default-signal=INT setsid \
        bash "$source_dir/scripts/run.sh" "$work/build" </dev/null >"$RUN_TEST_NOTES/out" 2>&1 &
      wrapper=$!
      echo "$wrapper" >"$RUN_TEST_NOTES/wrapper-pid"
      wait_until [ -s "$RUN_TEST_NOTES/$RUN_TEST_MOMENT-pid" ] ||
        { cat "$RUN_TEST_NOTES/out"; echo "$run: the moment never came"; exit 1; }
      kill -s "$signal" "$wrapper"
      echo go >&7
      wait_until ended "$wrapper" ||
        { cat "$RUN_TEST_NOTES/out"; echo "$run: the script is still running"; ls "$RUN_TEST_NOTES"; exit 1; }
      status=0
      wait "$wrapper" || status=$?
      exec 7>&-
      [ "$status" = $((128 + $(kill -l "$signal"))) ] ||
        { cat "$RUN_TEST_NOTES/out"; echo "$run: run.sh ended with $status"; exit 1; }
      left=$(ps -o pid=,stat=,args= -s "$wrapper" | awk '$2 !~ /^Z/') || true
      [ -z "$left" ] || { echo "$run: left running:"; echo "$left"; exit 1; }
      if [ -e "$RUN_TEST_NOTES/gateway-pid" ]; then
        ended "$(cat "$RUN_TEST_NOTES/gateway-pid")" || { echo "$run: the servers outlived the script"; exit 1; }
      fi
      [ -z "$(ls -A "$work/tmp")" ] || { ls -A "$work/tmp"; echo "$run: a temporary folder is left"; exit 1; }
      case $RUN_TEST_MOMENT in
        mkdir | date)
          [ ! -e "$RUN_TEST_NOTES/gateway-pid" ] || { echo "$run: the servers were started"; exit 1; }
          [ ! -e "$RUN_TEST_NOTES/app-pid" ] || { echo "$run: the application was started"; exit 1; } ;;
        servers)
          [ ! -e "$RUN_TEST_NOTES/app-pid" ] || { echo "$run: the application was started"; exit 1; } ;;
        *)
          [ "$(cat "$RUN_TEST_NOTES/stopped-by" 2>/dev/null)" = "$signal" ] ||
            { echo "$run: the application was not stopped by the signal"; exit 1; } ;;
      esac
      echo "$run: ended with $status; nothing left"
    done
    ;;
  make-passes-term-on)
    # `make run` against a prepared folder where building and installing
    # do nothing: a TERM to make's own pid reaches the script, which passes
    # it on, and nothing of the run is left.
    export RUN_TEST_NOTES="$work/notes"
    mkdir -p "$RUN_TEST_NOTES" "$work/make/scripts" "$work/helpers"
    cp "$source_dir/Makefile" "$work/make/Makefile"
    ln -s "$source_dir/scripts/run.sh" "$work/make/scripts/run.sh"
    write_stand_in "$work/make/scripts/install-deps.sh" 'exit 0'
    write_stand_in "$work/helpers/cmake" 'exit 0'
    mkdir -p "$work/make/build/release/tests/gateway" "$work/make/build/release/app"
    write_servers_stand_in "$work/make/build/release/tests/gateway/mirevo-gateway"
    # shellcheck disable=SC2016
    write_stand_in "$work/make/build/release/app/mirevo" '
'"$notes_each_stop"'
echo started >&"$MIREVO_STARTED_FD"
echo $$ >"$RUN_TEST_NOTES/app-pid"
while true; do sleep 0.05; done'
    (unset MAKEFLAGS MAKELEVEL MFLAGS
     PATH="$work/helpers:$PATH" MIREVO_DATA_DIR="$work/data" \
       exec setsid make --no-print-directory -C "$work/make" run </dev/null >"$RUN_TEST_NOTES/out" 2>&1) &
    maker=$!
    echo "$maker" >"$RUN_TEST_NOTES/make-pid"
    wait_until [ -s "$RUN_TEST_NOTES/app-pid" ] || { cat "$RUN_TEST_NOTES/out"; echo "the application never started"; exit 1; }
    kill -s TERM "$maker"
    wait_until ended "$maker" || { echo "make is still running"; exit 1; }
    wait "$maker" || true
    # make ends at once; what it started ends once the application has.
    gone() { [ -z "$(ps -o pid=,stat= -s "$maker" | awk '$2 !~ /^Z/')" ]; }
    wait_until gone || { echo "left running:"; ps -o pid=,stat=,args= -s "$maker"; exit 1; }
    ended "$(cat "$RUN_TEST_NOTES/gateway-pid")" || { echo "the servers outlived make"; exit 1; }
    [ "$(cat "$RUN_TEST_NOTES/stopped-by")" = TERM ] || { echo "the application was not told"; exit 1; }
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "ok: $case_name"
