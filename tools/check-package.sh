#!/usr/bin/env bash
# Checks what a packager ships: builds the Debian package with cpack, runs lintian on it, and
# validates the desktop entry, the AppStream metadata and both man pages as installed.
#   tools/check-package.sh [BUILD_DIR]
# Needs cpack (cmake), lintian, desktop-file-validate (desktop-file-utils), appstreamcli
# (appstream), man (man-db) and help2man; the maintainer comes from DEBFULLNAME and DEBEMAIL
# (a package needs a real address: lintian refuses made-up mail hosts).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for tool in cpack lintian desktop-file-validate appstreamcli man help2man; do
  command -v "$tool" > /dev/null || { echo "missing $tool" >&2; exit 2; }
done
export DEBFULLNAME=${DEBFULLNAME:-$(id -un)}
export DEBEMAIL=${DEBEMAIL:-$(id -un)@$(hostname -f 2> /dev/null || hostname)}
cmake "$build" > /dev/null
cmake --build "$build"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr > /dev/null
status=0
desktop-file-validate "$stage"/usr/share/applications/*.desktop || status=1
appstreamcli validate --no-net "$stage"/usr/share/metainfo/*.metainfo.xml || status=1
for page in "$stage"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings"; status=1; }
done
(cd "$build" && rm -f lumentile_*.deb && cpack -G DEB > /dev/null)
deb=$(ls "$build"/lumentile_*.deb)
echo "$deb"
# Errors fail the check; warnings are printed for the packager to read.
lintian --tag-display-limit 0 --fail-on error "$deb" || status=1
exit $status
