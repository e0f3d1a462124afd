#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a package would ship: the layout,
# its split into the two Debian packages, and the desktop entries, AppStream metainfo and manual
# pages (English and Danish) by their validators.
# Usage: installed_tree.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: installed_tree.sh BUILD_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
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
  share/man/da/man6/kavoli.6 share/man/da/man6/kavoli-serie.6
  share/kavoli/Dyr/navne.txt share/kavoli/Dyr/navne.en.txt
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

# Every installed file goes into exactly one of the two packages, by the patterns of their
# debian/*.install (paths, folders or globs, relative to the root).
claims() { # INSTALL_FILE PATH
  local pattern
  while read -r pattern _; do
    [[ -z $pattern || $pattern == \#* ]] && continue
    # shellcheck disable=SC2053 # the pattern is a glob
    [[ $2 == $pattern || $2 == $pattern/* ]] && return 0
  done <"$1"
  return 1
}
while IFS= read -r -d '' file; do
  path=${file#"$prefix"/}
  owners=()
  for package in kavoli kavoli-data; do
    claims "$source_dir/debian/$package.install" "$path" && owners+=("$package")
  done
  [[ ${#owners[@]} -eq 1 ]] || fail "$path goes into ${#owners[@]} packages (${owners[*]:-none})"
done < <(find "$usr" -type f -print0)

# English is the entries' default text, Danish their translation.
for entry in "$usr"/share/applications/*.desktop; do
  for key in 'Name\[da\]' 'Comment\[da\]' 'Keywords' 'Keywords\[da\]'; do
    grep -q "^$key=" "$entry" || fail "$(basename "$entry") has no ${key//\\/}"
  done
  ! grep -q '^[A-Za-z]*\[en' "$entry" || fail "$(basename "$entry") translates into English"
done

# Installed entries start the programs by name, from the path.
grep -qx 'Exec=kavoli' "$usr/share/applications/dk.kavoli.Kavoli.desktop" ||
  fail "the game's entry does not start kavoli by name"
grep -qx 'Exec=kavoli-serie --vindue %F' "$usr/share/applications/dk.kavoli.KavoliSerie.desktop" ||
  fail "the maker's entry does not start kavoli-serie by name"

echo "--- desktop-file-validate"
desktop-file-validate "$usr"/share/applications/*.desktop || fail "desktop-file-validate"
echo "--- appstreamcli validate --pedantic --no-net"
# Its one pedantic note, cid-contains-uppercase-letter, is the id the desktop entries and the
# icon are named after.
appstreamcli validate --pedantic --no-net "$usr/share/metainfo/dk.kavoli.Kavoli.metainfo.xml" ||
  fail "appstreamcli validate"
echo "--- man"
for page in kavoli kavoli-serie; do
  for language in en da; do
    found=$(MANPATH=$usr/share/man man -L "$language" -w "$page")
    [[ $language == en && $found == "$usr/share/man/man6/$page.6" ||
      $found == "$usr/share/man/$language/man6/$page.6" ]] ||
      fail "man -L $language $page finds $found"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$found" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man -L $language $page: $warnings"
  done
done
echo "PASS: installed layout, its packages, desktop entries, metainfo and manual pages valid"
