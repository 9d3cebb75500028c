#!/usr/bin/env bash
# Sets up, builds, tests and runs Moravel on Debian.
#
#   ./build.sh test   installs what is missing, builds, runs every test
#   ./build.sh run    installs what is missing, builds, opens Moravel
#   ./build.sh build  installs what is missing and builds
#   ./build.sh check  the deeper checks: every test under AddressSanitizer and
#                     UndefinedBehaviorSanitizer, the kit and application tests
#                     under ThreadSanitizer, and each fuzzer for a minute
#   ./build.sh package       builds the Debian package, moravel_<version>_<arch>.deb,
#                            in build-package
#   ./build.sh package-test  builds it, and again from a copy in another folder to
#                            check that both are the same; checks it with lintian
#                            and the desktop's validators, installs it, runs the
#                            end-to-end tests on the installed program, and
#                            purges it again
#   ./build.sh fresh-check   the README's commands on a new minimal Debian 12
#                            made with mmdebstrap, the package installed in
#                            another, and in a Debian 13 under its sway at
#                            scale 1.5 (tests/fresh-machine/fresh-check)
#
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${BUILD_DIR:-build}

# What building needs, and what the tests add (a virtual X server, window
# managers of EWMH and of ICCCM alone (twm, which needs the core fonts), and tools to drive them; XTEST for the benchmark, which is built
# with them; private D-Bus and accessibility buses and a screen reader's
# client library for the accessibility tests; the Orca screen reader, the
# speech server it speaks through and zenity, a GTK program for it to read,
# for the screen reader's tests: their recommended voices and sound are not
# needed, the tests' speech server writes down what it is asked to say; the
# rest of the kit's fonts' faces, which the font tests open; Wayland compositors, sway and
# Weston headless and GNOME's mutter nested in an Xvfb (drawing with Mesa's software GL), with
# the tools that look at and type into sway's windows, grim and wtype, libdecor's title bars'
# drawing, and GTK's Python binding for the tests' launcher, which hands out activation tokens). ATK and its bridge build the module that
# publishes the views to assistive technology. The Wayland backend is built on libwayland's
# client, the protocols' descriptions (generated into code with its wayland-scanner),
# xkbcommon and libdecor, which draws title bars where the compositor does not.
build_packages=(cmake g++ make pkg-config libgtest-dev libcairo2-dev libfreetype-dev libx11-dev
    libx11-xcb-dev libjpeg-dev libxdamage-dev fonts-dejavu-core libatk1.0-dev
    libatk-bridge2.0-dev libwayland-dev wayland-protocols libxkbcommon-dev libdecor-0-dev)
test_packages=(xvfb openbox twm xfonts-base xdotool x11-utils libxtst-dev dbus-daemon dbus-bin libglib2.0-bin
    at-spi2-core python3-pyatspi orca speech-dispatcher zenity fonts-dejavu-extra
    sway grim wtype weston libdecor-0-plugin-1-cairo mutter libegl-mesa0 libglx-mesa0
    libgl1-mesa-dri python3-gi gir1.2-gtk-3.0)
# The fuzzers need clang and its libFuzzer runtime.
check_packages=(clang libclang-rt-14-dev llvm)
# The Debian package: Debian's compiler flags and dependency tools (CPack reads
# the programs' type with file); checking it, the validators and man's renderer.
package_packages=(dpkg-dev file)
package_test_packages=(lintian appstream desktop-file-utils man-db groff-base)
# A new Debian machine, a window on this one to show its programs on, and ImageMagick to
# look at what the next release's compositor showed.
fresh_check_packages=(mmdebstrap xvfb xdotool imagemagick)
package_dir=build-package

install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "build.sh: these Debian packages are missing: ${missing[*]}" >&2
            echo "build.sh: there is no sudo to install them with; as root, run" >&2
            echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
            echo "and then this command again." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

build() {
    cmake -S . -B "$build_dir" "$@"
    cmake --build "$build_dir" -j "$(nproc)"
}

# Debian's compiler or linker flags, with all of its hardening. Binding every
# symbol at start, which that adds, made no difference to the first frame
# that bench/run-all could tell from its noise.
debian_flags() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}

# Builds the package as a distribution would: against the shared libraries,
# with Debian's flags, for /usr.
package() {
    local cppflags
    cppflags=$(debian_flags CPPFLAGS)
    cmake -S . -B "$package_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
        -DMORAVEL_TESTS=OFF -DMORAVEL_STATIC_GRAPHICS=OFF \
        -DCMAKE_C_FLAGS="$(debian_flags CFLAGS) $cppflags" \
        -DCMAKE_CXX_FLAGS="$(debian_flags CXXFLAGS) $cppflags" \
        -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)" \
        -DCMAKE_MODULE_LINKER_FLAGS="$(debian_flags LDFLAGS)"
    cmake --build "$package_dir" -j "$(nproc)"
    rm -f "$package_dir"/moravel_*.deb
    (cd "$package_dir" && cpack -G DEB)
}

case "${1:-}" in
build)
    install_missing "${build_packages[@]}"
    build
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    # With the tests, whatever the folder was configured with before (run
    # leaves them out); a run in which no test is found fails.
    build -DMORAVEL_TESTS=ON
    ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$(nproc)"
    ;;
check)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${check_packages[@]}"
    export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
    # Built with clang, which builds the sanitizers' code in half the time
    # GCC takes. One tree under AddressSanitizer and UndefinedBehaviorSanitizer
    # for every test and the fuzzers (whose code under test it instruments for
    # them), one under ThreadSanitizer for the kit's and the application's
    # tests, which run threads. Programs are stripped as Debian strips them,
    # with binutils' strip, which keeps the resources' section.
    export CC=clang CXX=clang++
    cmake -S . -B build-asan -DMORAVEL_TESTS=ON -DMORAVEL_FUZZ=ON \
        -DMORAVEL_SANITIZE=address,undefined -DCMAKE_STRIP=/usr/bin/strip
    cmake --build build-asan -j "$(nproc)" --target tests fuzzers
    ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$(nproc)"
    cmake -S . -B build-tsan -DMORAVEL_TESTS=ON -DMORAVEL_SANITIZE=thread \
        -DCMAKE_STRIP=/usr/bin/strip
    cmake --build build-tsan -j "$(nproc)" --target tests_kit tests_app
    ctest --test-dir build-tsan --output-on-failure --no-tests=error -j "$(nproc)" -L '^(kit|app)$'
    tests/fuzz/run-fuzzers build-asan "${FUZZ_SECONDS:-60}"
    ;;
package)
    install_missing "${build_packages[@]}" "${package_packages[@]}"
    package
    ;;
package-test)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" \
        "${package_test_packages[@]}"
    # The tests run the installed program from the test build.
    build -DMORAVEL_TESTS=ON
    package
    packaging/check-reproducible "$package_dir"/moravel_*.deb
    packaging/check-package "$package_dir"/moravel_*.deb "$build_dir" "$package_dir"
    ;;
fresh-check)
    install_missing "${build_packages[@]}" "${package_packages[@]}" "${fresh_check_packages[@]}"
    package
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" tests/fresh-machine/fresh-check "$package_dir"/moravel_*.deb
    ;;
run)
    install_missing "${build_packages[@]}"
    build -DMORAVEL_TESTS=OFF
    echo "Starting $build_dir/bin/moravel" >&2
    exec "$build_dir/bin/moravel"
    ;;
*)
    sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
