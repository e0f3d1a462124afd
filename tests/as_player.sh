#!/bin/sh
# Runs a test command under an ordinary account: root reads every file, so the cases of files
# without read permission mean something only there. Anybody else runs it as they are.
if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
fi
exec "$@"
