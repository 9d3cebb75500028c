#!/usr/bin/env bash
# Sets up, builds, tests and runs Moravel on Debian.
#
#   ./build.sh test   installs what is missing, builds, runs every test
#   ./build.sh run    installs what is missing, builds, opens Moravel
#   ./build.sh build  installs what is missing and builds
#   ./build.sh check  the deeper checks: every test under AddressSanitizer and
#                     UndefinedBehaviorSanitizer, the kit and application tests
#                     under ThreadSanitizer, and each fuzzer for a minute
#
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${BUILD_DIR:-build}

# What building needs, and what the tests add (a virtual X server, a window
# manager and tools to drive them; XTEST for the benchmark, which is built
# with them).
build_packages=(cmake g++ make pkg-config libgtest-dev libcairo2-dev libfreetype-dev libx11-dev
    libjpeg-dev libxdamage-dev fonts-dejavu-core)
test_packages=(xvfb openbox xdotool x11-utils libxtst-dev)
# The fuzzers need clang and its libFuzzer runtime.
check_packages=(clang libclang-rt-14-dev llvm)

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
check)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${check_packages[@]}"
    export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
    build_dir=build-asan build -DMORAVEL_SANITIZE=address,undefined
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
    # ThreadSanitizer: the kit's and the application's tests, which run threads.
    cmake -S . -B build-tsan -DMORAVEL_SANITIZE=thread
    cmake --build build-tsan -j "$(nproc)" --target tests_kit tests_app
    ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" -L '^(kit|app)$'
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMORAVEL_FUZZ=ON -DMORAVEL_TESTS=ON \
        -DMORAVEL_SANITIZE=address,undefined
    cmake --build build-fuzz -j "$(nproc)" --target fuzz_container fuzz_definitions fuzz_image
    tests/fuzz/run-fuzzers build-fuzz "${FUZZ_SECONDS:-60}"
    ;;
run)
    install_missing "${build_packages[@]}"
    build -DMORAVEL_TESTS=OFF
    exec "$build_dir/app/Moravel"
    ;;
*)
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
