#!/usr/bin/env bash
# Usage: tools/dist.sh [OUT_DIR]
#
# Builds the release into OUT_DIR (default dist/): the Debian package, the
# Linux tarball, the Windows zip, the page as one file and as a folder for a
# static host, the sources of the commit, and SHA256SUMS over them. `make
# dist` comes here, and so do the release's tests.
#
# The files are the same bytes from any clone, in any folder, at any time:
# every time stamp is the last commit's (SOURCE_DATE_EPOCH, which may be
# given where there is no git history), the objects carry no path of the
# tree (cmake/release.cmake), and every archive lists its entries in
# order, owned by root, with fixed modes, compressed without names or times.
# The builds go to BUILD_ROOT (default build-dist/), and are reused by the
# next run.
#
# The programs are built from the working tree and the sources archived
# from the commit, so a tree with changes not committed (or files not yet
# added) is refused: the two would differ. The release's tests, which build
# one from whatever tree they run in, set HANDODDS_DIST_UNCOMMITTED=1 to
# build it anyway; such a release is for the tests alone.
#
# HANDODDS_MAINTAINER names the Debian package's maintainer, "Name
# <address>"; by default the author of the commit released, as git records
# them, so that every clone gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
out=$(mkdir -p "${1:-dist}" && cd "${1:-dist}" && pwd)
build_root=$(mkdir -p "${BUILD_ROOT:-build-dist}" && cd "${BUILD_ROOT:-build-dist}" && pwd)
jobs=${JOBS:-2}

# Nothing of the machine or the user may reach the files.
export LC_ALL=C TZ=UTC
umask 022
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

if [ -n "$(git status --porcelain 2>/dev/null)" ]; then
  if [ "${HANDODDS_DIST_UNCOMMITTED:-}" != 1 ]; then
    echo "the tree has changes not committed (git status): commit them first," \
      "as the release archives the commit's sources" >&2
    exit 1
  fi
  echo "warning: built from changes not committed, for the tests alone" >&2
fi
maintainer=${HANDODDS_MAINTAINER:-$(git log -1 --format='%an <%ae>')}
# "Name <address>", with none of the characters that sed or the control
# file would read as more than text.
maintainer_ok() {
  local name=${1% <*} rest=${1##* <}
  [[ $1 == "$name <$rest" && $rest == *'>' ]] || return 1
  local address=${rest%'>'}
  [[ -n $name && $address == ?*@?* && $address != *[[:space:]]* ]] || return 1
  case $name$address in
    *[\<\>\&\|\\\$\`\"]* | *$'\n'* | *$'\r'*) return 1 ;;
  esac
}
if ! maintainer_ok "$maintainer"; then
  echo "HANDODDS_MAINTAINER must be 'Name <address>', not '$maintainer'" >&2
  exit 1
fi

missing=()
for tool in dpkg-deb dpkg-shlibdeps zip gzip; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing for the release: ${missing[*]}" \
    "(tools/install-test-deps.sh installs them as root)" >&2
  exit 1
fi

reproducible=(-DCMAKE_PROJECT_INCLUDE="$source_dir/cmake/release.cmake")

# ---- The builds -------------------------------------------------------------
linux_build=$build_root/linux
cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=Release -DHANDODDS_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr "${reproducible[@]}"
cmake --build "$linux_build" -j "$jobs" --target handodds handodds-exact
JOBS=$jobs bash tools/build-windows.sh "$build_root/windows" "${reproducible[@]}"
JOBS=$jobs bash tools/build-web.sh "$build_root/web" "${reproducible[@]}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$linux_build/CMakeCache.txt")
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "no version in $linux_build/CMakeCache.txt" >&2
  exit 1
fi

stage=$build_root/stage
rm -rf "$stage"
mkdir -p "$stage/out"

# Every file and folder under $1 with the commit's time and plain modes;
# programs stay executable.
settle() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -perm /111 -exec chmod 0755 {} +
  find "$1" -type f ! -perm /111 -exec chmod 0644 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# A gzipped tar of folder $2 under $1, in order, owned by root.
tar_gz() {
  tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --clamp-mtime -C "$1" -cf - "$2" |
    gzip -9 -n >"$3"
}

# A zip of folder $2 under $1, its files in order, without the extra fields
# that hold owners and local times.
zip_folder() {
  rm -f "$3"
  (cd "$1" && find "$2" -type f | sort | zip -q -X -D -9 "$3" -@)
}

# Text with CR LF line ends, for Windows' own editors.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }

# ---- The Debian package -------------------------------------------------------
# The package's tree where dpkg-shlibdeps looks for it, beside a control
# file that names the package.
package=$stage/package
deb=$package/debian/handodds
mkdir -p "$deb/DEBIAN"
printf 'Source: handodds\n\nPackage: handodds\nArchitecture: amd64\n' \
  >"$package/debian/control"
DESTDIR=$deb cmake --install "$linux_build" --strip
# The compilers' names and versions are of no use to a player.
strip --remove-section=.comment "$deb"/usr/bin/*
doc=$deb/usr/share/doc/handodds
mkdir -p "$doc"
gzip -9 -n "$deb"/usr/share/man/man1/*.1
cp packaging/copyright "$doc/copyright"
gzip -9 -n -c README.md >"$doc/README.md.gz"
gzip -9 -n -c CHANGELOG.md >"$doc/CHANGELOG.md.gz"
# A native package's changelog in Debian's own form, pointing at the
# project's.
{
  echo "handodds ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version; see CHANGELOG.md.gz beside this file."
  echo
  echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9 -n >"$doc/changelog.gz"
# The libraries the programs need, as dpkg-shlibdeps works them out.
depends=$(cd "$package" && dpkg-shlibdeps -O \
  debian/handodds/usr/bin/handodds debian/handodds/usr/bin/handodds-exact |
  sed -n 's/^shlibs:Depends=//p')
settle "$deb"
installed_size=$(du -s -k --apparent-size --exclude=DEBIAN "$deb" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  -e "s/@DEPENDS@/$depends/" -e "s|@MAINTAINER@|$maintainer|" \
  packaging/control >"$deb/DEBIAN/control"
(cd "$deb" && find usr -type f | sort | xargs md5sum) >"$deb/DEBIAN/md5sums"
settle "$deb/DEBIAN"
dpkg-deb --root-owner-group -Zxz --build "$deb" \
  "$stage/out/handodds_${version}_amd64.deb" >/dev/null

# ---- The Linux tarball ----------------------------------------------------------
linux_name=handodds-$version-linux-x86_64
linux=$stage/$linux_name
mkdir -p "$linux/bin" "$linux/man/man1"
cp "$deb"/usr/bin/handodds "$deb"/usr/bin/handodds-exact "$linux/bin/"
cp "$linux_build"/man/*.1 "$linux/man/man1/"
cp README.md LICENSE CHANGELOG.md "$linux/"
settle "$linux"
tar_gz "$stage" "$linux_name" "$stage/out/$linux_name.tar.gz"

# ---- The Windows zip ----------------------------------------------------------
windows_name=handodds-$version-windows-x86_64
windows=$stage/$windows_name
mkdir -p "$windows"
# Stripped like the Linux programs: the debugging sections of the runtime
# linked in are half of each file.
for program in handodds handodds-exact; do
  x86_64-w64-mingw32-strip -o "$windows/$program.exe" \
    "$build_root/windows/$program.exe"
done
sed "s/@VERSION@/$version/g" packaging/README-windows.txt >"$stage/README.txt"
crlf "$stage/README.txt" "$windows/README.txt"
crlf LICENSE "$windows/LICENSE.txt"
settle "$windows"
zip_folder "$stage" "$windows_name" "$stage/out/$windows_name.zip"

# ---- The page ---------------------------------------------------------------------
web_name=handodds-$version-web
web=$stage/$web_name
mkdir -p "$web"
for name in index.html sw.js manifest.webmanifest icon.svg icon-192.png \
  icon-512.png; do
  cp "$build_root/web/$name" "$web/"
done
settle "$web"
cp "$web/index.html" "$stage/out/handodds-$version.html"
zip_folder "$stage" "$web_name" "$stage/out/$web_name.zip"

# ---- The sources ------------------------------------------------------------------
# Plain modes, 0644 and 0755, as in every other archive (git's own umask
# would leave them group-writable).
git -c tar.umask=0022 archive --format=tar --prefix="handodds-$version/" HEAD |
  gzip -9 -n >"$stage/out/handodds-$version-src.tar.gz"

# ---- Checks and checksums ---------------------------------------------------------
settle "$stage/out"
# No path of this tree may be left in a program: another folder would give
# other bytes.
for program in "$deb"/usr/bin/* "$windows"/*.exe "$web/index.html"; do
  if grep -qF "$source_dir" "$program"; then
    echo "$program holds the build's path $source_dir" >&2
    exit 1
  fi
done
(cd "$stage/out" && sha256sum -- * >SHA256SUMS)
rm -f "$out"/handodds[-_]* "$out/SHA256SUMS"
cp -p "$stage"/out/* "$out/"
echo "The release $version is in $out:"
(cd "$out" && ls -l --time-style=+ -- handodds[-_]* SHA256SUMS)
