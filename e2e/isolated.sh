#!/usr/bin/env bash
# Runs a command in a network namespace of its own with only loopback up, where one can be made
# (as root, as CI runs): tiers that listen on the fixed loopback ports can then run side by side.
# Anywhere else the command runs as it is, and the e2e harness's port lock makes runs take turns.
set -euo pipefail
# The probe brings loopback up the way the run will, so a machine without `ip` falls back too.
if unshare --net ip link set lo up 2>/dev/null; then
  exec unshare --net bash -c 'ip link set lo up && exec "$@"' isolated "$@"
fi
exec "$@"
