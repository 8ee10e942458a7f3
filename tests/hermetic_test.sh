#!/bin/sh
# Runs one test (or the listing of a test executable's tests) in user folders of its own: a fresh
# HOME, XDG configuration, cache, data, state and runtime folders and TMPDIR, made for this run
# and removed after it. No test then sees what an earlier one (or the user) left behind, nor
# touches the real home, and a sound server that starts on first use finds its runtime folder
# ready instead of making one in the shared temporary folder.
root=$(mktemp -d "${TMPDIR:-/tmp}/hemo-test.XXXXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
trap 'exit 143' TERM INT
for folder in home config cache data state runtime tmp; do
    mkdir "$root/$folder" || exit 1
done
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" \
    XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" \
    TMPDIR="$root/tmp"
"$@"
