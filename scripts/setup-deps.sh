#!/usr/bin/env bash
# Installs every Debian package the build, the application and the tests need.
# Safe to run repeatedly: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkgconf ccache
  juce-modules-source juce-modules-source-data
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
  libfreetype-dev libfontconfig-dev libgl-dev libcurl4-gnutls-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev liblcms2-dev zlib1g-dev libpng-dev libjpeg-dev
  libtiff-dev libopenjp2-7-dev libexiv2-dev libraw-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core fontconfig-config
  # Text art: the Debian stand-ins of the font table in textart/fonts/, and DejaVu's obliques.
  fonts-dejavu-extra fonts-kaushanscript fonts-dancingscript fonts-lobster fonts-kristi
  fonts-urw-base35 fonts-roboto-slab fonts-cherrybomb fonts-freefont-ttf fonts-comfortaa
  fonts-comic-neue fonts-yanone-kaffeesatz fonts-league-spartan fonts-yusei-magic
  fonts-quattrocento fonts-adf-gillius
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
