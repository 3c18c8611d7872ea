#!/usr/bin/env bash
# Checks the Debian package scripts/package.sh made: every file is in it, the
# desktop entry and AppStream data validate, lintian finds no error, and the
# command line tool runs from the unpacked tree.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(ls build-package/quillmere_*.deb)
version=$(dpkg-deb -f "$deb" Version)

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(
  ./usr/bin/quillmere
  ./usr/bin/quillmere-cli
  ./usr/lib/udev/rules.d/60-quillmere-dfu.rules
  ./usr/share/applications/quillmere.desktop
  ./usr/share/metainfo/io.github.quillmere.Quillmere.metainfo.xml
  ./usr/share/mime/packages/quillmere.xml
  ./usr/share/icons/hicolor/scalable/apps/quillmere.svg
  ./usr/share/icons/hicolor/48x48/apps/quillmere.png
  ./usr/share/icons/hicolor/128x128/apps/quillmere.png
  ./usr/share/icons/hicolor/256x256/apps/quillmere.png
  ./usr/share/man/man1/quillmere.1.gz
  ./usr/share/man/man1/quillmere-cli.1.gz
  ./usr/share/doc/quillmere/copyright
  ./usr/share/doc/quillmere/changelog.gz
)
missing=0
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$contents" || { echo "missing from the package: $f"; missing=1; }
done
((missing == 0))

# The dependencies come from dpkg-shlibdeps: Qt, libusb and the C++ runtime at least.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libusb-1.0-0 libstdc++6; do
  grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/quillmere.desktop"
appstreamcli validate --no-net "$tree/usr/share/metainfo/io.github.quillmere.Quillmere.metainfo.xml"
# The MIME type the desktop entry declares is the one the package defines.
grep -q 'type="application/x-quillmere-rdt"' "$tree/usr/share/mime/packages/quillmere.xml"
grep -q '<glob pattern="\*.rdt"/>' "$tree/usr/share/mime/packages/quillmere.xml"
grep -q '^MimeType=application/x-quillmere-rdt;' "$tree/usr/share/applications/quillmere.desktop"
for page in quillmere quillmere-cli; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tree/usr/share/man/man1/$page.1.gz" >/dev/null 2>"$tree/man.log"
  if [ -s "$tree/man.log" ]; then cat "$tree/man.log"; exit 1; fi
done

# The warnings lintian leaves are explained in packaging/CMakeLists.txt.
lintian --fail-on error "$deb"

[ "$("$tree/usr/bin/quillmere-cli" --version)" = "quillmere-cli $version" ]
[ "$("$tree/usr/bin/quillmere" --version)" = "quillmere $version" ]
"$tree/usr/bin/quillmere-cli" --help | grep -q "usage: quillmere-cli"
echo "package $deb: checked"
