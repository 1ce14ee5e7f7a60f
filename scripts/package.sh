#!/usr/bin/env bash
# Builds Varnell for release in build-package/ and makes its Debian packages there:
#   bash scripts/package.sh   ->  build-package/varnell_<version>_<arch>.deb       the programs
#                                 build-package/libtintcore0_<version>_<arch>.deb  the engine
#                                 build-package/libtintcore-dev_<version>_<arch>.deb
# and checks them with lintian. Install them with:
#   sudo apt-get install ./build-package/varnell_*.deb ./build-package/libtintcore0_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVARNELL_BUILD_TESTS=OFF -DVARNELL_BUILD_BENCHMARKS=OFF
cmake --build build-package
rm -f build-package/*.deb
(cd build-package && cpack -G DEB)
lintian --fail-on error,warning build-package/*.deb
ls build-package/*.deb
