#!/usr/bin/env bash
# Installs what building, testing and running Tarnwick need on Debian 12.
# Quiet when everything is already present.
set -euo pipefail

packages=(cmake g++ ninja-build qt6-base-dev libqt6svg6 libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core lld)
# The regex search's engine, found through pkg-config.
packages+=(libre2-dev pkg-config)
# What the tests check the installed files with: the PNG icons, the validators of the desktop
# entry and metainfo, the MIME database tool, the manual pages' groff.
packages+=(librsvg2-bin desktop-file-utils appstream shared-mime-info groff-base)
# The Debian packages and their check (scripts/package.sh, scripts/check_package.sh): the .deb
# tools, Debian's package checker and hardening-check (devscripts).
[ "${TARNWICK_PACKAGE_TOOLS:-0}" = 1 ] && packages+=(dpkg-dev lintian devscripts)
[ "${TARNWICK_BENCH_TOOLS:-0}" = 1 ] && packages+=(hyperfine)
# The window check on a real X server (scripts/check_window_placement.sh), and the start
# without a session bus, which watches the programs the viewer starts (tests/app/).
[ "${TARNWICK_X_TOOLS:-0}" = 1 ] && packages+=(xvfb openbox xdotool x11-utils strace)
# The screen-reader check through AT-SPI on Xvfb (scripts/check_accessibility.sh): the
# accessibility bus and its registry, their Python client, a session bus of the check's own.
[ "${TARNWICK_ACCESSIBILITY_TOOLS:-0}" = 1 ] &&
    packages+=(xvfb openbox xdotool x11-utils at-spi2-core python3-pyatspi python3-gi dbus-daemon)
# What a blind user hears (scripts/check_screen_reader.sh): Orca, and speech-dispatcher whose
# dummy module takes the speech and whose log shows every phrase.
[ "${TARNWICK_ACCESSIBILITY_TOOLS:-0}" = 1 ] && packages+=(orca speech-dispatcher)
# The format check (scripts/check_format.sh).
[ "${TARNWICK_FORMAT_TOOLS:-0}" = 1 ] && packages+=(clang-format-14)
# The sanitizer build and the fuzz targets: clang 14 and its sanitizer and libFuzzer runtimes.
[ "${TARNWICK_CLANG_TOOLS:-0}" = 1 ] && packages+=(clang-14 libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
