#!/usr/bin/env bash
# Installs every Debian package the build, the application and the tests need.
# Safe to run repeatedly: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkgconf ccache lld
  juce-modules-source juce-modules-source-data
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
  libfreetype-dev libfontconfig-dev libgl-dev libcurl4-gnutls-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev liblcms2-dev zlib1g-dev libpng-dev libjpeg-dev
  libtiff-dev libopenjp2-7-dev libexiv2-dev libraw-dev libexpat1-dev
  clang libclang-rt-dev locales
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core fontconfig-config
  # Printing goes through CUPS; the print tests print to ippeveprinter, a real IPP printer on loopback
  # (it needs a D-Bus daemon for its service discovery, even when that is off; the tests start a private one).
  libcups2-dev cups-ipp-utils dbus-daemon
  # Web addresses, files and folders open in the desktop's own programs through xdg-open; "Send To..."
  # opens a picture with a chosen desktop entry through gio; the notification helper uses D-Bus.
  xdg-utils libglib2.0-bin libdbus-1-dev
  # The benchmarks' peers: libjpeg-turbo's own cjpeg and djpeg on the same pictures, pixman's compositing.
  libjpeg-turbo-progs libpixman-1-dev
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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The property-set tests check that numbers ignore a locale with a decimal comma; generate one.
if ! locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  if grep -qE '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i -E 's/^# *(de_DE\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  elif ! grep -qE '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo "de_DE.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen > /dev/null
  fi
  $SUDO locale-gen > /dev/null
fi
