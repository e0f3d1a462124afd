#!/usr/bin/env bash
# End-to-end run of the installed game under Xvfb. The build is installed into a temporary
# prefix that is then made read-only, and the game runs from there as accounts of their own,
# each with a fresh home:
#   - one outside the group games finishes a game on a shipped series: the entry lands in its
#     own list, ~/.local/share/kavoli/Top.lst, and the family list stays as it was;
#   - the same account makes a series "Dyr" of twelve photos with kavoli-serie, into its own
#     folder, and the game lists and deals it in place of the shipped Dyr;
#   - two accounts in the group games finish a game each: both entries land in the family list,
#     /var/games/kavoli/Top.lst, whose group and mode stay as the package made them.
# The family folder is the one compiled in; the run sees /var through an overlay of its own,
# in a mount namespace of its own, so the machine's /var is never touched.
# Usage: installed_game.sh BUILD_DIR   (needs root: the accounts, the private /var)
# Screenshots go to ./e2e_installed_game/ in the working folder (ctest: build/tests).
set -euo pipefail

build=${1:?usage: installed_game.sh BUILD_DIR}
if [[ -z ${KAVOLI_PRIVATE_VAR:-} ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: needs root, for accounts of their own and a private /var"
    exit 77
  fi
  exec env KAVOLI_PRIVATE_VAR=1 unshare --mount --propagation private "$0" "$@"
fi

shots=$PWD/e2e_installed_game
# shellcheck source=private_display.sh
source "$(dirname "$0")/private_display.sh"
# shellcheck source=play_game.sh
source "$(dirname "$0")/play_game.sh"
logs+=(serie)

for tool in Xvfb xauth mcookie xdotool import convert setpriv unshare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/setup)"
done
if [[ -n ${ASAN_OPTIONS:-} ]]; then slow=3; else slow=1; fi
mkdir -p "$shots"

# This run's own /var: the machine's, with every change kept in the work folder.
mkdir -p "$work/var-changes" "$work/var-work"
mount -t overlay overlay \
  -o "lowerdir=/var,upperdir=$work/var-changes,workdir=$work/var-work" /var ||
  fail "no private /var"
family=/var/games/kavoli
rm -rf "$family"
# As the package's postinst makes it.
install -d -o root -g games -m 2775 "$family"
install -o root -g games -m 0664 /dev/null "$family/Top.lst"
install -o root -g games -m 0660 /dev/null "$family/.Top.lst.lock"

root=$work/root
cmake --install "$build" --prefix "$root/usr" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
chmod -R a-w "$root"
touch "$work/installed"
games=$root/usr/games

# The accounts reach the X server and the work folder.
chmod 755 "$work"
open_private_display
chmod 644 "$work/xauth"

# as_account UID GROUPS: sets `as` to the command prefix that runs a command as the account UID
# (its group the same number) with the supplementary GROUPS ("-" for none), the home
# $work/home-UID and a desktop environment of its own.
as_account() {
  local uid=$1 groups=$2
  local home=$work/home-$uid
  install -d -o "$uid" -g "$uid" -m 700 "$home" "$work/runtime-$uid"
  local group_option=(--clear-groups)
  [[ $groups == - ]] || group_option=(--groups "$groups")
  as=(setpriv --reuid="$uid" --regid="$uid" "${group_option[@]}"
      env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime-$uid"
      DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
      ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"}
      ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"})
}

# start_game UID GROUPS: starts the installed game as that account and waits for the chooser.
start_game() {
  as_account "$1" "$2"
  # Started directly, so that game_pid is the game's own.
  "${as[@]}" "$games/kavoli" >"$work/kavoli.log" 2>&1 &
  game_pid=$!
  wait_window Kavoli >/dev/null
  # Let the chooser fill its list before Enter chooses its first line.
  sleep $((1 * slow))
}

# The main window's place, for the card clicks.
find_board() {
  main=$(visible_window 'Kavoli version 1.0')
  [[ -n $main ]] || fail "no main window 'Kavoli version 1.0'"
  read -r mx my _ _ <<<"$(geometry "$main")"
  sleep $((1 * slow))
}

# play_and_save UID GROUPS NAME: a whole game on the first series, saved under NAME.
play_and_save() {
  start_game "$1" "$2"
  choose_first_series $((10 * slow))
  find_board
  finish_game
  save_result "$3"
  import -window root "$shots/list-$1.png"
  echo "screenshot: $shots/list-$1.png"
  end_game
}

# 1. A player outside the group games: the family list may not be written, the own one is.
player=64101
own=$work/home-$player/.local/share/kavoli
play_and_save $player - "Spiller Et"
grep -q "Spiller Et" "$own/Top.lst" 2>/dev/null || fail "the entry is not in $own/Top.lst"
[[ ! -s $family/Top.lst ]] || fail "the family list was written by an account outside games"
echo "own list: $(tr -d '\r' <"$own/Top.lst")"

# 2. The same player's own series "Dyr" takes the shipped one's place.
colours=(255,0,0 255,128,0 255,255,0 128,255,0 0,255,0 0,255,128
         0,255,255 0,128,255 0,0,255 128,0,255 255,0,255 255,0,128)
mkdir -p "$work/photos"
photos=()
for i in "${!colours[@]}"; do
  photos+=("$work/photos/foto$i.jpg")
  convert -size 800x600 "xc:rgb(${colours[i]})" "${photos[i]}"
done
as_account $player -
"${as[@]}" "$games/kavoli-serie" Dyr "${photos[@]}" >"$work/serie.log" 2>&1 ||
  fail "kavoli-serie failed"
[[ -f $own/Dyr/bil24.bmp ]] || fail "kavoli-serie did not write into $own/Dyr"
echo "kavoli-serie: $(cat "$work/serie.log")"

start_game $player -
import -window root "$shots/chooser.png"
choose_first_series $((10 * slow))
find_board
click_card 1
deadline=$(later $((10 * slow)))
until import -window root "$shots/own-series.png" &&
    colour=$(convert "$shots/own-series.png" -crop "$(picture_area 1)" +repage -resize '1x1!' \
      -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]' info:) &&
    is_photo_colour "$colour"; do
  kill -0 "$game_pid" 2>/dev/null || program_ended "after card 1 was clicked"
  before "$deadline" || fail "card 1 shows $colour, not a photo: see $shots/own-series.png"
  sleep 0.1
done
echo "screenshot: $shots/own-series.png (card 1 shows the photo colour $colour)"
end_game

# 3. Two players in the group games share the family list.
play_and_save 64102 games "Spiller To"
play_and_save 64103 games "Spiller Tre"
grep -q "Spiller To" "$family/Top.lst" && grep -q "Spiller Tre" "$family/Top.lst" ||
  fail "the family list lacks an entry: $(cat "$family/Top.lst")"
echo "family list: $(tr -d '\r' <"$family/Top.lst" | paste -sd '|')"
# The save replaces the file, so its owner is the last player's; its group and mode stay.
[[ $(stat -c '%G %a' "$family/Top.lst") == "games 664" ]] ||
  fail "the family list is now $(stat -c '%G %a' "$family/Top.lst")"
[[ $(stat -c '%U:%G %a' "$family") == "root:games 2775" ]] ||
  fail "the family folder is now $(stat -c '%U:%G %a' "$family")"
for player in 64102 64103; do
  [[ ! -e $work/home-$player/.local/share/kavoli/Top.lst ]] ||
    fail "account $player kept a list of its own"
done

# Nothing was written into the installed tree.
changed=$(find "$root" -newer "$work/installed" | head -n 3)
[[ -z $changed ]] || fail "the installed tree changed: $changed"
echo "PASS: the installed game keeps each player's list and series in their home, the family's list in $family"
