#!/usr/bin/env bash
# Shared by the end-to-end runs that read the accessibility tree, sourced first with the run's
# arguments: runs the script again on a D-Bus session of its own, through which the
# accessibility bus is found, so that nothing of the machine's own session answers.

if [[ -z ${KAVOLI_E2E_PRIVATE_BUS:-} ]]; then
  command -v dbus-run-session >/dev/null ||
    { echo "FAIL: dbus-run-session is missing (run scripts/setup)" >&2; exit 1; }
  KAVOLI_E2E_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
