#!/usr/bin/env bash
# Checks scripts/run.sh with stand-ins for the servers and the application:
#   run_test.sh <source dir> failing-servers | stops-servers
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
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "ok: $case_name"
