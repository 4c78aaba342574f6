#!/bin/sh
# From a folder outside the source tree, the installed zulander-kit makes a new
# issue, checks it, builds it and walks every screen of it through
# zulander-sim; the screens must be the stored ones (their SHA-256 in
# lantern.sha256; ZUL_RECORD=1 stores them anew, for review).
#   kit_walk.sh ROOT STORED
set -eu
root=$1
stored=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
kit="$root/usr/bin/zulander-kit"
"$kit" new lantern
"$kit" check lantern
"$kit" build lantern -o lantern-magazine
test -x lantern-magazine
"$kit" shots lantern -o shots
test -s shots/index.html
(cd shots && sha256sum -- *.bin) >walk.sha256
if [ -n "${ZUL_RECORD:-}" ]; then
  cp walk.sha256 "$stored"
fi
diff -u "$stored" walk.sha256
