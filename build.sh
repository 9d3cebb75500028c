#!/usr/bin/env bash
# Sets up, builds, tests and runs Moravel on Debian.
#
#   ./build.sh test   installs what is missing, builds, runs every test
#   ./build.sh run    installs what is missing, builds, opens Moravel
#   ./build.sh build  installs what is missing and builds
#
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${BUILD_DIR:-build}

# What building needs, and what the tests add (a virtual X server and tools to
# drive it).
build_packages=(cmake g++ make pkg-config libgtest-dev libcairo2-dev libx11-dev libjpeg-dev
    libxdamage-dev fonts-dejavu-core)
test_packages=(xvfb xdotool x11-utils)

install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

build() {
    cmake -S . -B "$build_dir" "$@"
    cmake --build "$build_dir" -j "$(nproc)"
}

case "${1:-}" in
build)
    install_missing "${build_packages[@]}"
    build
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
    ;;
run)
    install_missing "${build_packages[@]}"
    build -DMORAVEL_TESTS=OFF
    exec "$build_dir/app/Moravel"
    ;;
*)
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
