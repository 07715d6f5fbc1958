#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with its own unlocked keyring, so libsecret
# stores and finds secrets without a desktop session or a prompt.
set -euo pipefail
runtime=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$runtime" "$home"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" HOME="$home" XDG_DATA_HOME="$home/.local/share"
exec dbus-run-session -- bash -c '
  echo -n "test-keyring" | gnome-keyring-daemon --daemonize --login >/dev/null
  eval "$(gnome-keyring-daemon --start --components=secrets)"
  export GNOME_KEYRING_CONTROL ZUVO_TEST_SECRET_SERVICE=1
  "$@"
' bash "$@"
