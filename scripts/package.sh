#!/usr/bin/env bash
# Builds Varnell for release in build-package/ and makes the Debian package there:
#   bash scripts/package.sh        ->  build-package/varnell_<version>_<arch>.deb
# Install it with: sudo apt-get install ./build-package/varnell_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVARNELL_BUILD_TESTS=OFF -DVARNELL_BUILD_BENCHMARKS=OFF
cmake --build build-package
rm -f build-package/varnell_*.deb
(cd build-package && cpack -G DEB)
ls build-package/varnell_*.deb
