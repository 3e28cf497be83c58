#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, if any is missing.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev libgl-dev zlib1g-dev libjpeg62-turbo-dev
      libgtest-dev libasound2-dev fonts-liberation fonts-dejavu-core fonts-dejavu-extra xvfb xauth x11-utils libxcb1-dev clang
      libclang-rt-14-dev xdg-utils desktop-file-utils shared-mime-info openbox xdotool)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
