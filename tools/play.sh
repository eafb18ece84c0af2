#!/usr/bin/env bash
# Builds the client and starts it in a working directory prepared from data/ under run/, with
# the local account server of tools/accountserver serving run/server, so that a new player can
# register, log in and duel with no outside server. The server stops when this client exits.
# Installs any missing Debian package first. Local account files already in run/ are kept.
#
#   bash tools/play.sh            the first copy: run/, starts the account server
#   bash tools/play.sh --second   a second copy in run/second/, for a duel on this machine; it uses
#                                 the server the first copy started
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

second=no
case "${1:-}" in
    "") ;;
    --second) second=yes ;;
    *)
        echo "usage: bash tools/play.sh [--second]" >&2
        exit 2
        ;;
esac

# Both copies listen for duels on this port: above 1023, so no root is needed.
duel_port=24100
server_pid_file="$root/run/server.pid"

server_running() {
    [ -s "$server_pid_file" ] && kill -0 "$(cat "$server_pid_file")" 2>/dev/null
}

if [ "$second" = yes ] && ! server_running; then
    echo "The account server is not running: start the first copy with 'bash tools/play.sh' first." >&2
    exit 1
fi
if [ "$second" = no ] && server_running; then
    echo "A first copy is already running (account server $(cat "$server_pid_file"));" \
        "start another with 'bash tools/play.sh --second'." >&2
    exit 1
fi

bash tools/setup-packages.sh
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLURIA_BENCH=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target zelluria

# Game data is refreshed from the repository; the player's own files (account copies,
# options.ini once changed, settings) are left as they are.
prepare() {
    local dir="$1"
    mkdir -p "$dir"
    for f in data/*; do
        local name
        name="$(basename "$f")"
        if [ "$name" = "options.ini" ] && [ -e "$dir/options.ini" ]; then
            continue
        fi
        cp -r "$f" "$dir/"
    done
    [ -e "$dir/options.ini" ] || printf 'false\r\n' >"$dir/options.ini"
    # The duel port; the account server writes its own keys beside it and keeps this one.
    /usr/bin/python3 - "$dir/zelluria.ini" "$duel_port" <<'EOF'
import configparser, os, sys
path, port = sys.argv[1], sys.argv[2]
config = configparser.ConfigParser(interpolation=None)
config.optionxform = str
if os.path.exists(path):
    config.read(path, encoding="utf-8")
if not config.has_section("General"):
    config.add_section("General")
config["General"]["DuelPort"] = port
fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
os.fchmod(fd, 0o600)
with os.fdopen(fd, "w", encoding="utf-8") as f:
    config.write(f, space_around_delimiters=False)
EOF
}

# The web engine of the pages screen refuses to start as root unless its sandbox is off.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ "$second" = yes ]; then
    prepare run/second
    cd run/second
    exec "$root"/build-play/app/zelluria
fi

prepare run
prepare run/second # so the server points a second copy at itself too
mkdir -p run/server

# The FTP password of this machine's account server: random, made at the first run, kept
# readable by its owner only and handed over in the environment, never on a command line.
password_file=run/ftp-password
if [ ! -s "$password_file" ]; then
    (umask 077 && head -c 24 /dev/urandom | base64 | tr -d '/+=\n' >"$password_file")
fi
chmod 600 "$password_file"

server_out="$(mktemp)"
ZELLURIA_FTP_PASSWORD="$(cat "$password_file")" /usr/bin/python3 tools/accountserver/serve.py \
    --root run/server --client-settings run/zelluria.ini --client-settings run/second/zelluria.ini \
    >"$server_out" &
server_pid=$!
echo "$server_pid" >"$server_pid_file"
stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    rm -f "$server_pid_file" "$server_out"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

# The server prints its two ports once both listen; it writes the settings files before that,
# pointing both copies' account settings and their web pages screen (home, chat, forum) at
# itself and its site.
for _ in $(seq 150); do
    if grep -q '^http ' "$server_out"; then
        break
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "The account server did not start." >&2
        exit 1
    fi
    sleep 0.1
done
if ! grep -q '^http ' "$server_out"; then
    echo "The account server did not start within 15 seconds." >&2
    exit 1
fi
echo "Account server: $(tr '\n' ' ' <"$server_out")(files in run/server)"

cd run
"$root"/build-play/app/zelluria
