#!/usr/bin/env bash
# Installs the Debian packages the game, its server and its tests need, make included, so that a
# bare Debian or Ubuntu machine needs nothing but the clone (./play and ./test start here).
# Safe to run again: it only calls apt-get when something is missing. Root runs apt-get itself,
# anyone else through sudo; without sudo it says in one line what to do and installs nothing.
set -euo pipefail

# The one list of what a machine needs. Edit a line in place; the rest of the script reads only
# the array.
packages=(
  make
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libcpp-httplib-dev libsimdjson-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-quicksand fonts-noto-color-emoji fonts-noto-core fonts-dejavu-core
  xvfb xauth
  libpng-dev libfreetype-dev libharfbuzz-dev libxxhash-dev libssl-dev libutf8proc-dev librsvg2-dev
  clang libclang-rt-14-dev
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# What an administrator would paste; update first, since a fresh image may have no package lists.
admin_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: this system has no apt-get; install these Debian packages or their equivalents: ${missing[*]}" >&2
  exit 1
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: packages are missing and installing them needs root, but this user is not root and there is no sudo: run this again as root, install sudo, or have an administrator run: $admin_line" >&2
    exit 1
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
# Through env, since sudo drops the caller's environment: no package may stop to ask a question.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
