#!/usr/bin/env bash
# Installs what Vexo needs to build, run and test on Debian 12. Safe to run again:
# only missing packages are fetched.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-multimedia-dev qt6-svg-dev libgl-dev
  qt6-qpa-plugins qt6-translations-l10n
  fonts-dejavu-core
  dbus xvfb xauth
  dosfstools ntfs-3g mtools
  scdoc desktop-file-utils appstream libxml2-utils shared-mime-info man-db
  dpkg-dev file udisks2 udev python3-dbusmock polkitd libglib2.0-bin qt6-translations-l10n
  libarchive-dev liblzma-dev zlib1g-dev libssl-dev libfuse3-dev fuse3 fdisk
)

# One query for all of them: a query per package cost seconds on every run.
declare -A present=()
while read -r p; do
  present[$p]=1
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null | sed -n 's/^installed //p')
missing=()
for p in "${PACKAGES[@]}"; do
  [[ -n ${present[$p]:-} ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  APT_OPTS=(-o DPkg::Lock::Timeout=300 -o Acquire::Retries=3 -y -q --no-install-recommends)
  $SUDO apt-get "${APT_OPTS[@]}" update
  $SUDO apt-get "${APT_OPTS[@]}" install "${missing[@]}"
fi
