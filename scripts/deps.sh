#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need;
# only what is missing, without questions.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libglib2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev
  fonts-noto-cjk xvfb xdotool desktop-file-utils
  ripgrep   # the search timing program compares against it
  yash mksh ksh rc fish bash-static   # shells the launcher's Exec-line tests run
  exfat-fuse fusefat ntfs-3g dosfstools exfatprogs   # the tests' real removable disks
  fuse3 libfuse3-dev   # to build a FUSE file system of the tests' own
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
