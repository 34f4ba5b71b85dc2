#!/usr/bin/env bash
# Installs the Debian packages the build needs (sourced by scripts/play and scripts/test).
# As root it runs apt-get; otherwise it prints the one line to run and stops.
BW_PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config \
libsdl2-dev libbullet-dev nlohmann-json3-dev libsqlite3-dev libopenal-dev libglm-dev \
libstb-dev libepoxy-dev libegl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core \
libgtest-dev libgmock-dev libbenchmark-dev"

bw_install_deps() {
    local missing=()
    for p in $BW_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run this once, then try again:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
