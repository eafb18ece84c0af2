#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and playing need.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-image-formats-plugins libqt6opengl6-dev qt6-webengine-dev
    libcurl4-openssl-dev libfluidsynth-dev timgm6mb-soundfont
    libgtest-dev libgmock-dev libbenchmark-dev
    python3-pyftpdlib xvfb xauth libgl1-mesa-dri fonts-urw-base35 fonts-dejavu-core
    clang vsftpd nginx-light
    pulseaudio pulseaudio-utils sox
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
