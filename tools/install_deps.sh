#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Run as root (CI and the development machines are); otherwise it says what to install.
set -euo pipefail

packages=(cmake ninja-build g++ ccache lld libgtest-dev libgmock-dev libbenchmark-dev tzdata qt6-base-dev libpng-dev
          xvfb fonts-dejavu-core fonts-wqy-microhei)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
