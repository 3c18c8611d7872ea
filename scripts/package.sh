#!/usr/bin/env bash
# Builds the release programs and the Debian package
# build-package/quillmere_<version>_<arch>.deb (CPack, dependencies by dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quillmere-ccache}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# Debian's hardening flags; without -g (the package is stripped) and without the
# build path in the flags, so that every checkout shares the compiler cache.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath"
export DEB_CFLAGS_MAINT_STRIP="-g" DEB_CXXFLAGS_MAINT_STRIP="-g"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_BUILD_FUZZ=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
# Only what the package holds: the two programs and the gzip'ed manuals.
cmake --build build-package --target quillmere quillmere-cli qm_package_docs
rm -f build-package/quillmere_*.deb
(cd build-package && cpack -G DEB)
ls build-package/quillmere_*.deb
