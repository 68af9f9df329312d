#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, but
# only those that are missing, so running it again is cheap.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core fonts-dejavu-extra console-setup-linux xfonts-base zlib1g-dev locales
  xvfb xauth xdotool imagemagick x11-utils python3
  desktop-file-utils appstream libxml2-utils shared-mime-info
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  asciinema chromium tmux
)
if [ "${GLIM_SETUP_EXTRA:-}" != "" ]; then
  # shellcheck disable=SC2206
  packages+=(${GLIM_SETUP_EXTRA})
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
