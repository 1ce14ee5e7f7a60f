#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Varnell needs, and the
# packages named as arguments (scripts/bench.sh asks for the programs it compares with).
# Packages already present are left alone; nothing is fetched from anywhere but apt.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config file python3
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    libjpeg62-turbo-dev libpng-dev libtiff-dev zlib1g-dev
    libsane-dev sane-utils libsane1
    xvfb xauth libxtst-dev xdg-utils imagemagick netpbm poppler-utils
    dpkg-dev fakeroot desktop-file-utils libxml2-utils shared-mime-info librsvg2-bin parallel
    lintian
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
