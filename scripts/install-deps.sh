#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Idempotent: only missing packages are installed, and apt-get update runs at most once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  # The faster linker, used when present.
  lld
  libcurl4-openssl-dev libssl-dev openssl
  nlohmann-json3-dev
  nettle-dev libgmp-dev
  libsqlite3-dev
  zlib1g-dev
  libpugixml-dev
  uuid-dev
  libgeographiclib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev
  # The device time zone is read from the system's zone files.
  tzdata
  # The fuzz build: clang and its runtime, which holds libFuzzer.
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
