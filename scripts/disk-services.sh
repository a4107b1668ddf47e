#!/usr/bin/env bash
# Starts what the tests of real pens need and this machine lacks: a bus that
# stands for the system bus, systemd-udevd and udisksd. As root only; the
# others skip those tests. Prints the environment to use:
#   eval "$(scripts/disk-services.sh start STATEDIR)"
#   scripts/disk-services.sh stop STATEDIR
# stop ends only what start started, by the process ids it wrote down.
set -euo pipefail

action=${1:-}
state=${2:-}
if [[ -z "$action" || -z "$state" ]]; then
  echo "usage: $0 start|stop STATEDIR" >&2
  exit 2
fi

UDISKSD=/usr/libexec/udisks2/udisksd
UDEVD=/lib/systemd/systemd-udevd

log() { echo "disk-services: $*" >&2; }

name_has_owner() {
  dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:"$2" 2>/dev/null | grep -q "boolean true"
}

start() {
  mkdir -p "$state"
  if [[ $(id -u) -ne 0 ]]; then
    log "not root: the tests of real pens will skip"
    return 0
  fi
  for tool in dbus-daemon dbus-send udevadm losetup "$UDISKSD" "$UDEVD"; do
    if ! command -v "$tool" >/dev/null; then
      log "$tool is missing: the tests of real pens will skip"
      return 0
    fi
  done

  # A machine that runs udisksd on its system bus already has all three.
  if [[ -S /run/dbus/system_bus_socket ]] && name_has_owner unix:path=/run/dbus/system_bus_socket org.freedesktop.UDisks2; then
    log "using this machine's system bus and udisksd"
    echo "export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/dbus/system_bus_socket"
    return 0
  fi

  # Our own bus, so that nothing of this machine's system bus is disturbed.
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$state/address" 4>"$state/dbus.pid" \
    --address="unix:path=$state/system_bus_socket"
  local address
  address=$(head -n1 "$state/address")

  if ! udevadm control --ping >/dev/null 2>&1; then
    "$UDEVD" >"$state/udevd.log" 2>&1 &
    echo $! >"$state/udevd.pid"
    for _ in $(seq 50); do udevadm control --ping >/dev/null 2>&1 && break; sleep 0.1; done
    udevadm trigger --action=add --subsystem-match=block >/dev/null 2>&1 || true
    udevadm settle --timeout=30 || true
  fi

  DBUS_SYSTEM_BUS_ADDRESS="$address" "$UDISKSD" --no-sigint >"$state/udisksd.log" 2>&1 &
  echo $! >"$state/udisksd.pid"
  for _ in $(seq 100); do
    name_has_owner "$address" org.freedesktop.UDisks2 && break
    sleep 0.1
  done
  if ! name_has_owner "$address" org.freedesktop.UDisks2; then
    log "udisksd did not start (see $state/udisksd.log)"
  fi
  log "started: $(cd "$state" && ls -- *.pid | tr '\n' ' ')"
  echo "export DBUS_SYSTEM_BUS_ADDRESS=$address"
}

stop() {
  [[ -d "$state" ]] || return 0
  for service in udisksd udevd dbus; do
    local file="$state/$service.pid"
    [[ -f "$file" ]] || continue
    local pid
    pid=$(cat "$file")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$file"
  done
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATEDIR" >&2; exit 2 ;;
esac
