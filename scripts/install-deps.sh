#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when missing.
#   scripts/install-deps.sh [build|checks|all]      (default: all)
#     build   configuring, building and running the program and its tests
#     checks  what the package checks and the fuzzers need besides
set -euo pipefail
build=(
  cmake ninja-build g++ pkg-config ccache locales
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core
  libusb-1.0-0-dev libcurl4-openssl-dev liblz4-dev zlib1g-dev libasound2-dev
  libyaml-cpp-dev libcpp-httplib-dev nlohmann-json3-dev libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  umockdev libumockdev-dev
  xvfb xauth
)
checks=(
  clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream
)
case "${1:-all}" in
  build) packages=("${build[@]}") ;;
  checks) packages=("${checks[@]}") ;;
  all) packages=("${build[@]}" "${checks[@]}") ;;
  *) echo "usage: $0 [build|checks|all]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  # Another installation running (the other group, say) is waited for.
  apt=($SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  # The package lists are fetched once an hour at most.
  lists=/var/lib/apt/lists
  if [ -z "$(find "$lists" -maxdepth 1 -name '*Packages*' -mmin -60 2>/dev/null | head -n 1)" ]; then
    "${apt[@]}" update -qq
  fi
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
