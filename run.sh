#!/usr/bin/env bash
# Installs what is missing, builds, and starts the client.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build="${NETKORVEL_BUILD_DIR:-$top/build}"
exec "$build/src/app/netkorvel" "$@"
