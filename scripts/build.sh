#!/usr/bin/env bash
# Configures and builds the project into ./build with all cores
# (NETKORVEL_JOBS sets fewer).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${NETKORVEL_BUILD_DIR:-$top/build}"
# ccache, when installed, keeps compiled objects across build folders and
# work trees (paths below the work tree count as relative, so two checkouts
# of one commit share their objects).
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
  export CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${NETKORVEL_JOBS:-$(nproc)}"
