#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, run and test the program,
# and the packages named as arguments (tools/sanitize.sh and tools/fuzz.sh
# add their compiler that way).
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ccache
  qtbase5-dev qtbase5-dev-tools qttools5-dev-tools qttranslations5-l10n qtbase5-doc-html
  libsqlite3-dev sqlite3
  libexpat1-dev
  libcrypt-dev
  firebird-dev firebird3.0-server-core firebird3.0-utils
  libquazip1-qt5-dev
  poppler-utils
  fonts-dejavu-core
  python3 python3-openpyxl python3-xlwt
  xvfb xauth openbox x11-utils imagemagick
  libxml2-utils
  clang-14 clang-tools-14
  locales
  "$@"
)

# The tests run under a German locale as well (see .ci/run), so that a
# number read or written with the user's separators shows up as a failure;
# the rows with child programs run under a Turkish one too, whose case
# mapping of "i" breaks programs that read their settings under the user's
# locale.
locales=(de_DE tr_TR)

locales_missing() {
  local name
  for name in "${locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "${name}\\.utf-\\?8" || return 0
  done
  return 1
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ] && ! locales_missing; then
  echo "All packages are installed."
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if [ "${#missing[@]}" -eq 0 ]; then
    echo "The locales ${locales[*]/%/.UTF-8} are not all generated; run this script as root to generate them." >&2
    exit 0
  fi
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run this script as root (or with sudo) to install them." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ "${#missing[@]}" -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if locales_missing; then
  for name in "${locales[@]}"; do
    sed -i "s/^# *\\(${name}\\.UTF-8 UTF-8\\)/\\1/" /etc/locale.gen
    grep -qx "${name}.UTF-8 UTF-8" /etc/locale.gen || echo "${name}.UTF-8 UTF-8" >>/etc/locale.gen
  done
  # Locales made before stay usable while the others are made.
  locale-gen --keep-existing
fi
