#!/usr/bin/env bash
# Takes the README's screenshots again from the real program: the main window, a change
# dialog with its marked words, the items window, the history window and a desktop
# notification, written to docs/ as PNG files.
#
# Everything runs privately: an X server of its own (Xvfb) with the openbox window
# manager, a session bus of its own with dunst as the notification server, a fresh data
# folder, and a local web server on 127.0.0.1 that the program reaches as its proxy, so
# that the addresses read like real ones. Nothing of the user's desktop or files takes
# part. The program is the one `scripts/build.sh --program` builds, or $VARNWATCH_PROGRAM.
#
#   bash scripts/screenshots.sh            # all five into docs/
#   bash scripts/screenshots.sh OUT_DIR    # into another folder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs}")
mkdir -p "$out"

if [ -z "${VARNWATCH_PROGRAM:-}" ]; then
  "$root/scripts/install-deps.sh" --screenshots
  "$root/scripts/build.sh" --program
  program="$root/build/varnwatch"
else
  program=$(realpath "$VARNWATCH_PROGRAM")
fi

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "screenshots: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

# Polls a condition every 100 ms for up to 30 s.
wait_for() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# --- the display: Xvfb picks a free number itself, openbox draws the window frames
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
export NO_AT_BRIDGE=1 GTK_THEME=Adwaita
mkdir -p "$work/config" "$work/cache" "$work/data"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
# A grey desktop behind the windows, as far as the pictures show it.
xsetroot -solid "#5f6b77" 2>/dev/null || true
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "openbox did not start"

# --- notifications: a private session bus and dunst, which keeps every notice on screen
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
pids+=($!)
wait_for test -s "$work/bus" || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
cat >"$work/dunstrc" <<'EOF'
[global]
    font = Sans 10
    width = 360
    origin = top-right
    offset = 16x16
    frame_width = 1
    frame_color = "#8f9aa6"
    padding = 10
    horizontal_padding = 12
    icon_position = left
    max_icon_size = 48
    format = "<b>%s</b>\n%b"
    show_indicators = no
[urgency_low]
    background = "#ffffff"
    foreground = "#1f1f1f"
    timeout = 0
[urgency_normal]
    background = "#ffffff"
    foreground = "#1f1f1f"
    timeout = 0
[urgency_critical]
    background = "#ffffff"
    foreground = "#1f1f1f"
    timeout = 0
EOF
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
pids+=($!)
wait_for sh -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
  grep -q "boolean true"' || fail "dunst did not start"

# --- the web: one local server that answers as the proxy for every address; a page is
# the file pages/<host><path>.html, read anew for each request and sent without
# validators, so that every pass downloads and compares it
mkdir -p "$work/pages"
cat >"$work/server.py" <<'EOF'
import http.server, os, sys, urllib.parse

pages = sys.argv[1]

class Pages(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        name = os.path.join(pages, (url.hostname or "") + url.path.replace("/", "_") + ".html")
        try:
            with open(name, "rb") as page:
                body = page.read()
            status = 200
        except OSError:
            body, status = b"<p>nicht gefunden</p>", 404
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Pages)
print(server.server_address[1], flush=True)
server.serve_forever()
EOF
python3 "$work/server.py" "$work/pages" >"$work/port" 2>"$work/server.log" &
pids+=($!)
wait_for test -s "$work/port" || fail "the web server did not start"
export http_proxy="http://127.0.0.1:$(head -n 1 "$work/port")"
unset https_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY NO_PROXY

shop=http://bioladen.example/angebote
events=http://stadthalle.example/termine
news=http://gemeinde.example/aktuelles
page() { cat >"$work/pages/$1.html"; }

# What the pages said when the program first looked at them.
page bioladen.example_angebote <<'EOF'
<html><head><title>Bioladen am Markt</title></head><body>
<h1>Wochenangebote</h1>
<p>Bio-Vollkornbrot 500 g: 2,29 €</p>
<p>Frische Vollmilch 1 l: 1,09 €</p>
<p>Äpfel aus der Region, 1 kg: 2,99 €</p>
<p>Lieferung ab Mittwoch, 17.12.</p>
</body></html>
EOF
page stadthalle.example_termine <<'EOF'
<html><body><h1>Termine</h1>
<p>Weihnachtskonzert: Samstag, 20.12., 19:00 Uhr</p>
<p>Karten: noch 120 Plätze frei</p>
</body></html>
EOF
page gemeinde.example_aktuelles <<'EOF'
<html><body><h1>Aktuelles</h1><p>Das Rathaus ist am 24.12. geschlossen.</p></body></html>
EOF

# --- the program, in a data folder of its own, with a history of earlier days
data="$work/Beobachtet"
mkdir -p "$data"
printf '%s\n' "$shop" "$events" "$news" >"$data/websites.txt"
tab=$'\t'
cat >"$data/history.txt" <<EOF
2026-12-12 09:00:14${tab}${events}${tab}2${tab}karten: noch 300 plätze frei${tab}karten: noch 180 plätze frei
2026-12-14 18:00:09${tab}${shop}${tab}3${tab}frische vollmilch 1 l: 0,99 €${tab}frische vollmilch 1 l: 1,09 €
2026-12-14 18:00:09${tab}${shop}${tab}5${tab}lieferung ab dienstag, 16.12.${tab}lieferung ab mittwoch, 17.12.
EOF
export LANG=de_DE.UTF-8 LANGUAGE=de LC_ALL=
locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' || export LANG=C.UTF-8
(cd "$data" && exec "$program") >"$work/varnwatch.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# Waits for a visible window whose title matches; prints its id.
await_window() {
  local id=""
  for _ in $(seq 300); do
    id=$(window_named "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  fail "no window named '$1'"
}
# Waits until the window with the given id is no longer shown.
await_closed() {
  wait_for sh -c "! xdotool search --onlyvisible --name '$2' 2>/dev/null | grep -qx '$1'" ||
    fail "the window '$2' stayed"
}
# Lets a window finish drawing, then takes it with its frame.
shoot() {
  sleep 1
  import -frame -window "$1" "$out/$2.png" || fail "could not take $2"
  echo "screenshots: $out/$2.png"
}
press() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers "${@:2}"
  sleep 0.3
}

main=$(await_window '^Varnwatch - ')
# The first pass stores the three sites; then their pages change.
wait_for grep -q 1 "$data/http:gemeinde.exampleaktuelles.txt" || fail "the first pass stored nothing"
edit_page() { sed -i "$2" "$work/pages/$1.html"; }
edit_page bioladen.example_angebote 's/2,29/2,49/; s/1,09/1,19/; s/Mittwoch, 17/Donnerstag, 18/'
edit_page stadthalle.example_termine 's/noch 120/nur noch 35/'

# F5: the pass finds the changes, tells the desktop, and asks one site at a time.
press "$main" F5
dialog=$(await_window '^Varn$')
notice=""
for _ in $(seq 100); do
  notice=$(xdotool search --onlyvisible --class Dunst 2>/dev/null | head -n 1)
  [ -n "$notice" ] && break
  sleep 0.1
done
[ -n "$notice" ] || fail "no notification showed"
sleep 1
import -window "$notice" "$out/notification.png" || fail "could not take the notification"
echo "screenshots: $out/notification.png"
# Out of the way of the windows' pictures.
dunstctl close-all 2>/dev/null || true
shoot "$dialog" change-dialog
# Two sites changed: their dialogs come one after the other.
press "$dialog" Return
await_closed "$dialog" '^Varn$'
second=$(await_window '^Varn$')
press "$second" Return
await_closed "$second" '^Varn$'

# The main window with the shop selected: its state shows beside the countdown. The
# list is the fourth stop of the keyboard after the address field.
press "$main" Tab Tab Tab Tab Home
shoot "$main" main-window

press "$main" ctrl+h
history=$(await_window '^Varnwatch - Verlauf')
shoot "$history" history-window
press "$history" Escape
await_closed "$history" '^Varnwatch - Verlauf'

# The items window of the selected site: the main window gives the keyboard back to the
# address field, three stops before the items button.
press "$main" Tab Tab Tab space
items=$(await_window '^Varnwatch - Items')
shoot "$items" items-window
press "$items" Escape
await_closed "$items" '^Varnwatch - Items'
