#!/usr/bin/env bash
# Shared by the end-to-end runs, sourced after private_display.sh: plays a whole game in the
# 640x480 layout by clicking cards, as a player who remembers every card seen, and saves the
# result under a name. Needs main window coordinates mx, my (from `geometry`), game_pid, and
# shots, the folder for a screenshot when the cards do not turn. Its table of the card slots
# (card_slots) serves any run that looks at the board.

# Top-left corners of card slots 1..24 in the main window's client area.
card_slots=(
  38:48 131:48 224:48 317:48 410:48
  38:140 131:140 224:140 316:140 409:140
  37:232 130:232 223:232 316:232 409:232
  37:324 130:324 223:324 316:324 409:324
  503:48 503:140 503:232 502:324
)

# The 80x80 picture area of CARD (1..24) on the screen, as WxH+X+Y.
picture_area() {
  local slot=${card_slots[$1 - 1]}
  echo "80x80+$((mx + ${slot%:*} + 3))+$((my + ${slot#*:} + 8))"
}

# Prints, for each CARD given, a signature of its picture area in the screenshot FILE; a
# face-down card's flat area prints "down".
card_faces() {
  local file=$1 card args=()
  shift
  for card in "$@"; do
    args+=('(' -clone 0 -crop "$(picture_area "$card")" +repage ')')
  done
  convert "$file" "${args[@]}" -delete 0 \
    -format '%[fx:standard_deviation < 0.005 ? 0 : 1] %#\n' info: |
    awk '{ print ($1 == 0 ? "down" : $2) }'
}

click_card() {
  local slot=${card_slots[$1 - 1]}
  xdotool mousemove --window "$main" $((${slot%:*} + 43)) $((${slot#*:} + 45)) click 1
}

# Waits up to 10 s until CARD_A and CARD_B both show STATE ("up" or "down"); sets face_a and
# face_b to their signatures.
wait_cards() {
  local state=$1 a=$2 b=$3 deadline faces
  deadline=$(later 10)
  while true; do
    kill -0 "$game_pid" 2>/dev/null || program_ended "while cards $a and $b were turned"
    import -window root "$work/play.png"
    mapfile -t faces < <(card_faces "$work/play.png" "$a" "$b")
    face_a=${faces[0]} face_b=${faces[1]}
    if [[ $state == down ]]; then
      [[ $face_a == down && $face_b == down ]] && return 0
    else
      [[ $face_a != down && $face_b != down ]] && return 0
    fi
    if ! before "$deadline"; then
      cp "$work/play.png" "$shots/cards-$a-$b.png"
      fail "cards $a and $b do not turn $state: see $shots/cards-$a-$b.png"
    fi
    sleep 0.1
  done
}

# Turns every card once, two at a time, remembering the pictures; then turns the pairs.
finish_game() {
  local -a face=() found=()
  local a b
  for ((a = 1; a <= 24; a += 2)); do
    b=$((a + 1))
    click_card "$a"
    click_card "$b"
    wait_cards up "$a" "$b"
    face[a]=$face_a face[b]=$face_b
    if [[ $face_a == "$face_b" ]]; then
      found[a]=1 found[b]=1
    else
      wait_cards down "$a" "$b"
    fi
  done
  for ((a = 1; a <= 24; a++)); do
    [[ -n ${found[a]:-} ]] && continue
    for ((b = a + 1; b <= 24; b++)); do
      if [[ -z ${found[b]:-} && ${face[b]} == "${face[a]}" ]]; then
        click_card "$a"
        click_card "$b"
        found[a]=1 found[b]=1
        # The twelfth pair ends the game with a message box in front of the board.
        [[ $(printf '%s' "${found[@]}" | wc -c) -eq 24 ]] || wait_cards up "$a" "$b"
        break
      fi
    done
    [[ -n ${found[a]:-} ]] || fail "no partner seen for card $a"
  done
}

# Waits up to 10 s for a visible window titled TITLE; prints its id.
wait_window() {
  local deadline id
  deadline=$(later 10)
  until id=$(visible_window "$1") && [[ -n $id ]]; do
    kill -0 "$game_pid" 2>/dev/null || program_ended "before '$1' showed"
    before "$deadline" || fail "no window '$1'"
    sleep 0.05
  done
  echo "$id"
}

# After the last pair: confirms the result, types NAME into the name dialog and saves it; waits
# for the high-score list.
save_result() {
  local box
  box=$(wait_window 'Kavoli v1.0')
  xdotool windowfocus "$box" key Return
  box=$(wait_window "Du har fået plads hos: De bedste Kavoli'er - Tillykke!")
  xdotool windowfocus "$box" type "$1"
  xdotool key Return
  wait_window "De bedste Kavoli'er" >/dev/null
}
