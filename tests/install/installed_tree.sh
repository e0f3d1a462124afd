#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a package would ship: the layout,
# and the desktop entries and AppStream metainfo by their validators.
# Usage: installed_tree.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: installed_tree.sh BUILD_DIR}
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (run scripts/setup)" >&2; exit 1; }
done
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kavoli-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix/usr" >"$prefix/install.log" ||
  { cat "$prefix/install.log" >&2; fail "cmake --install failed"; }
usr=$prefix/usr

expected=(
  games/kavoli games/kavoli-serie
  share/applications/dk.kavoli.Kavoli.desktop share/applications/dk.kavoli.KavoliSerie.desktop
  share/metainfo/dk.kavoli.Kavoli.metainfo.xml
  share/man/man6/kavoli.6 share/man/man6/kavoli-serie.6
  share/kavoli/Dyr/navne.txt
)
for n in 0 1 2 3 4 5 6; do expected+=("share/kavoli/snd/mus$n.mid"); done
for series in Dyr Frugt Trafik; do
  for n in {1..24}; do expected+=("share/kavoli/$series/bil$n.bmp"); done
done
for side in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${side}x$side/apps/dk.kavoli.Kavoli.png")
done
for file in "${expected[@]}"; do
  [[ -f $usr/$file ]] || fail "not installed: $file"
done
[[ -x $usr/games/kavoli && -x $usr/games/kavoli-serie ]] || fail "the programs are not executable"
for side in 16 32 48 64 128 256; do
  size=$(identify -format '%wx%h' "$usr/share/icons/hicolor/${side}x$side/apps/dk.kavoli.Kavoli.png")
  [[ $size == "${side}x$side" ]] || fail "the ${side}x$side icon is $size"
done
# Nothing of the build folder's own files, nor a player's: the list and their series stay there.
unexpected=$(find "$usr" -name Top.lst -o -name '*.desktop' -path '*/games/*' | head -n1)
[[ -z $unexpected ]] || fail "installed what belongs to the build folder: $unexpected"
shipped=$(find "$usr/share/kavoli" -mindepth 1 -maxdepth 1 -printf '%f ' | tr " " "\n" | LC_ALL=C sort | xargs)
[[ $shipped == "Dyr Frugt Trafik kavoli_en.qm snd" ]] ||
  fail "share/kavoli holds $shipped, not the three series, the English texts and snd"

# Installed entries start the programs by name, from the path.
grep -qx 'Exec=kavoli' "$usr/share/applications/dk.kavoli.Kavoli.desktop" ||
  fail "the game's entry does not start kavoli by name"
grep -qx 'Exec=kavoli-serie --vindue %F' "$usr/share/applications/dk.kavoli.KavoliSerie.desktop" ||
  fail "the maker's entry does not start kavoli-serie by name"

echo "--- desktop-file-validate"
desktop-file-validate "$usr"/share/applications/*.desktop || fail "desktop-file-validate"
echo "--- appstreamcli validate --no-net"
appstreamcli validate --no-net "$usr/share/metainfo/dk.kavoli.Kavoli.metainfo.xml" ||
  fail "appstreamcli validate"
echo "--- man"
for page in kavoli kavoli-serie; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man6/$page.6" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man $page: $warnings"
done
echo "PASS: installed layout, desktop entries and metainfo valid"
