#!/usr/bin/env bash
# Every build and every test run of `make test`. The release tests mostly wait
# on the loopback peers and the clock and keep about two cores busy, so the
# ASan+UBSan build compiles behind them at the lowest priority, taking only
# the cores they leave idle. The phases after them run one by one: building
# behind the sanitizer tests slowed them more than it saved. The build behind
# goes to build/logs/<build>.log, shown when it fails.
set -uo pipefail
cd "$(dirname "$0")/.."
logs=build/logs
make=${MAKE:-make}

# Starts `make <targets>` at the lowest priority, its output to a log.
start_behind() {
  local name=$1; shift
  mkdir -p "$logs"
  # A session of its own, so that stopping it stops its compilers too.
  setsid nice -n 19 "$make" --no-print-directory "$@" >"$logs/$name.log" 2>&1 &
  behind=$!
  behind_name=$name
}

# Waits for the build started behind the tests; its log's end if it failed.
finish_behind() {
  if ! wait "$behind"; then
    echo "make test: $behind_name failed; the end of $logs/$behind_name.log:" >&2
    tail -n 60 "$logs/$behind_name.log" >&2
    exit 1
  fi
  echo "== $behind_name done at ${SECONDS} s"
  behind=
}

# A build left running behind failed tests is stopped with them.
trap 'if [ -n "${behind:-}" ]; then kill -- "-$behind" 2>/dev/null; fi' EXIT

"$make" --no-print-directory build || exit 1
echo "== build done at ${SECONDS} s"

start_behind build-asan build-asan
"$make" --no-print-directory test-release || exit 1
echo "== test-release done at ${SECONDS} s"
finish_behind

for phase in test-asan test-tsan test-fuzz; do
  "$make" --no-print-directory "$phase" || exit 1
  echo "== $phase done at ${SECONDS} s"
done
