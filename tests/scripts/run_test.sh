#!/usr/bin/env bash
# Checks scripts/run.sh with stand-ins for the servers and the application:
#   run_test.sh <source dir> failing-servers | stops-servers | keeps-the-log | fresh-world | keeps-the-zone
set -euo pipefail
source_dir=$1
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/tests/gateway" "$work/build/app"
export MIREVO_DATA_DIR="$work/data"

write_stand_in() {
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$1"
  chmod +x "$1"
}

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
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "ok: $case_name"
