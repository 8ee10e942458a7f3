#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the program; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
exec build/bin/hemo "$@"
