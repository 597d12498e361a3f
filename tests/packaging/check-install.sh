#!/usr/bin/env bash
# check-install.sh BUILD_DIR: installs the build into a temporary prefix and packs it with
# cpack -G DEB, failing on the first file missing or invalid.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

app_id=pl.krq.wpisownik
installed=(
  bin/wpisownik
  share/applications/$app_id.desktop
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/metainfo/$app_id.metainfo.xml
  share/mime/packages/wpisownik-mime.xml
)

echo "== cmake --install into $work/prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
for file in "${installed[@]}"; do
  [ -s "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/wpisownik" ] || fail "bin/wpisownik is not executable"

echo "== desktop entry"
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
grep -qx 'Exec=wpisownik %F' "$desktop" || fail "the desktop entry does not start wpisownik %F"
grep -qx 'Name=KRQ Wpisownik' "$desktop" || fail "the desktop entry has no English name"
grep -q '^GenericName\[pl\]=' "$desktop" || fail "the desktop entry has no Polish name"
for kind in births marriages deaths; do
  grep -q "^MimeType=.*application/x-wpisownik-$kind;" "$desktop" ||
    fail "the desktop entry does not open application/x-wpisownik-$kind"
done

echo "== AppStream metainfo"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli rejects $app_id.metainfo.xml"

echo "== icon"
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ||
  fail "the icon is not well-formed SVG"

echo "== MIME types"
# The shared-mime-info database built from the installed definition maps each extension.
update-mime-database "$prefix/share/mime" >/dev/null 2>&1
for pair in b:births m:marriages d:deaths; do
  glob="*.${pair%%:*}.csv"
  type="application/x-wpisownik-${pair#*:}"
  grep -qxF "60:$type:$glob" "$prefix/share/mime/globs2" || fail "$glob is not $type"
done

echo "== cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
debs=("$work"/deb/wpisownik_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no wpisownik_*.deb"
deb=${debs[0]}
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in "${installed[@]}"; do
  grep -qxF "./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
done
[ "$(dpkg-deb -f "$deb" Package)" = wpisownik ] || fail "the package is not named wpisownik"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libfreeimage3 libicu72 libqt6svg6; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
echo "installed, validated and packed: $(basename "$deb")"
