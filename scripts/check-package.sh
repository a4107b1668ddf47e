#!/usr/bin/env bash
# Builds the Debian package, installs it into this machine with apt-get (its
# dependencies are already there from deps.sh, so no network is needed) and
# checks the installed Vexo: both programs from /usr/bin, a real job on
# virtual pens, what the window carries, the files a desktop needs, the
# manual pages and the polkit rule, checked by a real polkitd.
# At the end, whatever the outcome, it takes away all it added: the package
# and any package its installation brought, the group vexo and the two users
# of the polkit check (only those the machine did not have before), and the
# bus and polkitd it started.
# Needs root. scripts/test.sh runs it after the suites with
# VEXO_PACKAGE_CHECK=1, as .ci/run does.
set -euo pipefail
cd "$(dirname "$0")/.."

[[ $(id -u) -eq 0 ]] || { echo "check-package.sh installs a package: run it as root" >&2; exit 1; }

# The MIME database is rebuilt when the package comes and again when it goes;
# syncing each of its files to disk made that three times as slow.
export PKGSYSTEM_ENABLE_FSYNC=0

# Whether dpkg holds anything of a package: installed, in part, or its configuration.
known_to_dpkg() {
    local state
    state=$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) || return 1
    [[ -n $state && $state != not-installed ]]
}
installed_packages() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort; }

# Removing the package at the end would take an operator's own Vexo with it.
if known_to_dpkg vexo; then
    echo "check-package.sh installs and then purges the package vexo, which this machine has already:" \
        "remove it first (apt-get purge vexo) or check elsewhere" >&2
    exit 1
fi

start=$SECONDS
./scripts/package.sh
deb=$(ls build/vexo_*.deb)
echo "Built $deb in $((SECONDS - start)) s"

WORK=$(mktemp -d -t vexo-package.XXXXXX)
BUS_PID="" POLKIT_PID=""
# The script's own output, for a clean-up that may begin inside a check whose
# output goes to a file.
exec {OUT}>&1 {ERR}>&2
had_group=0 made_users=()
getent group vexo >/dev/null && had_group=1
installed_packages >"$WORK/before"

# Stops what it started, then takes away what it added; a step that fails is
# said and fails the check, the others still run.
cleanup() {
    local status=$? leftover=0 user added tries
    set +e
    trap - EXIT INT TERM
    exec 1>&"$OUT" 2>&"$ERR"
    if [[ -n $POLKIT_PID ]]; then
        kill "$POLKIT_PID" 2>/dev/null
        wait "$POLKIT_PID" 2>/dev/null
    fi
    if [[ -n $BUS_PID ]] && kill "$BUS_PID" 2>/dev/null; then
        # The bus forked itself away from this shell: wait for it by its id,
        # until it is gone or only waits to be reaped.
        for ((tries = 0; tries < 50; tries++)); do
            [[ $(ps -o stat= -p "$BUS_PID") == [^Z]* ]] || break
            sleep 0.1
        done
        ((tries < 50)) || kill -KILL "$BUS_PID"
    fi
    for user in "${made_users[@]}"; do
        userdel "$user" || { echo "cleanup: cannot remove the user $user" >&2; leftover=1; }
    done
    if known_to_dpkg vexo; then
        added=$(installed_packages | comm -13 "$WORK/before" - | grep -vx vexo || true)
        # shellcheck disable=SC2086
        if ! dpkg --purge vexo $added >"$WORK/purge.log" 2>&1; then
            cat "$WORK/purge.log" >&2
            echo "cleanup: dpkg could not purge vexo${added:+ and }${added//$'\n'/ }" >&2
            leftover=1
        fi
    fi
    if ((!had_group)) && getent group vexo >/dev/null; then
        groupdel vexo || { echo "cleanup: cannot remove the group vexo" >&2; leftover=1; }
    fi
    rm -rf "$WORK"
    ((leftover == 0)) || { echo "The package check left the above on this machine" >&2; exit 1; }
    echo "Removed what the package check added; $((SECONDS - start)) s in all"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if ! DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q \
    install "$PWD/$deb" >"$WORK/apt.log" 2>&1; then
    cat "$WORK/apt.log"
    echo "apt-get could not install $deb" >&2
    exit 1
fi
echo "Installed $deb"

passed=0 failed=0
check() {
    local name=$1
    shift
    if "$@" >"$WORK/check.log" 2>&1; then
        echo "PASS: $name"
        passed=$((passed + 1))
    else
        echo "FAIL: $name"
        sed 's/^/    /' "$WORK/check.log"
        failed=$((failed + 1))
    fi
}

offline() { ! grep '^Get:' "$WORK/apt.log" | grep -v "$deb"; }
check "apt-get installed the package offline: deps.sh had brought every dependency" offline

version=$(sed -n 's/^project(Vexo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

cli_version() { [[ $(/usr/bin/vexo-cli --version) == "vexo-cli $version" ]]; }
check "vexo-cli --version from /usr/bin says $version" cli_version

window_version() {
    local out
    out=$(QT_QPA_PLATFORM=offscreen /usr/bin/vexo --version)
    echo "$out"
    [[ $out == "vexo $version"* ]] &&
        grep -qx 'Interface languages: en_GB es_ES pt_PT' <<<"$out" &&
        grep -qx 'Sounds: endJob removePens errorMessage' <<<"$out"
}
check "vexo --version from /usr/bin finds its three languages and three sounds" window_version

# Qt 6.4 translates its own dialogs into Spanish and Brazilian Portuguese.
qt_translations() { [[ -f /usr/share/qt6/translations/qtbase_es.qm && -f /usr/share/qt6/translations/qtbase_pt_BR.qm ]]; }
check "Qt's own Spanish and Portuguese translations are installed" qt_translations

real_job() {
    mkdir -p "$WORK/pens" "$WORK/source/docs"
    printf 'installed Vexo\n' >"$WORK/source/README.txt"
    seq 1 2000 >"$WORK/source/docs/numbers.txt"
    cat >"$WORK/job.vexojob" <<JOB
[General]
groupBoxIntegrity=true
radioButtonCheckQuick=false
radioButtonCheckMd5=true
groupBoxFormat=true
radioButtonFat32=true
radioButtonNtfs=false
spinBoxTotalCopies=3
spinBoxThreadNum=2
_sourcePath=$WORK/source
_penLabel=INSTALLED
JOB
    HOME="$WORK/home" /usr/bin/vexo-cli --drives="virtual:$WORK/pens" --auto-pens "$WORK/job.vexojob" || return 1
    local copies
    copies=$(find "$WORK/pens/ejected" -mindepth 1 -maxdepth 1 -type d | wc -l)
    echo "copies: $copies"
    [[ $copies -eq 3 ]] || return 1
    # Labelling writes autorun.inf with the label, so each pen holds the source and that file.
    for pen in "$WORK"/pens/ejected/*/; do
        diff -r -x autorun.inf "$WORK/source" "$pen" || return 1
        grep -q '^label=INSTALLED' "$pen/autorun.inf" || return 1
    done
}
check "/usr/bin/vexo-cli runs a 3-copy job on virtual pens" real_job

listed() {
    local list
    list=$(dpkg -L vexo)
    local path
    for path in \
        /usr/bin/vexo /usr/bin/vexo-cli \
        /usr/share/applications/org.norvane.Vexo.desktop \
        /usr/share/mime/packages/org.norvane.Vexo.xml \
        /usr/share/metainfo/org.norvane.Vexo.metainfo.xml \
        /usr/share/icons/hicolor/scalable/apps/org.norvane.Vexo.svg \
        /usr/share/icons/hicolor/48x48/apps/org.norvane.Vexo.png \
        /usr/share/icons/hicolor/128x128/apps/org.norvane.Vexo.png \
        /usr/share/icons/hicolor/256x256/apps/org.norvane.Vexo.png \
        /usr/share/man/man1/vexo.1.gz /usr/share/man/man1/vexo-cli.1.gz \
        /usr/share/polkit-1/rules.d/50-org.norvane.vexo.rules; do
        grep -qx "$path" <<<"$list" || { echo "dpkg -L vexo lacks $path"; return 1; }
        [[ -f $path ]] || { echo "$path is not installed"; return 1; }
    done
}
check "dpkg -L vexo lists the programs, desktop entry, MIME type, metainfo, icons, manual pages, polkit rule" listed

icon_sizes() {
    local size
    for size in 48 128 256; do
        file "/usr/share/icons/hicolor/${size}x${size}/apps/org.norvane.Vexo.png" | grep -q "PNG image data, $size x $size" || return 1
    done
}
check "the PNG icons are 48, 128 and 256 pixels square" icon_sizes

depends() {
    local field
    field=$(dpkg-query -W -f='${Depends}' vexo)
    echo "$field"
    local package
    for package in libqt6core6 libqt6widgets6 libqt6multimedia6 udisks2 ntfs-3g dosfstools qt6-translations-l10n; do
        grep -q "\b$package\b" <<<"$field" || { echo "no $package"; return 1; }
    done
}
check "the package depends on its libraries, udisks2, ntfs-3g, dosfstools and Qt's translations" depends

validators() {
    desktop-file-validate /usr/share/applications/org.norvane.Vexo.desktop &&
        appstreamcli validate --no-net /usr/share/metainfo/org.norvane.Vexo.metainfo.xml &&
        xmllint --noout /usr/share/mime/packages/org.norvane.Vexo.xml
}
check "installed desktop entry, metainfo and MIME file validate" validators

opens_job_files() {
    # The package's triggers rebuilt the MIME database and the desktop's
    # type-to-application cache, which is what a double-click consults.
    grep -qx '50:application/x-vexojob:\*\.vexojob' /usr/share/mime/globs2 &&
        grep -q '^application/x-vexojob=.*org\.norvane\.Vexo\.desktop' /usr/share/applications/mimeinfo.cache
}
check "*.vexojob files are application/x-vexojob and open with Vexo" opens_job_files

manual_pages() {
    local page warnings
    for page in vexo vexo-cli; do
        [[ $(man -w "$page") == "/usr/share/man/man1/$page.1.gz" ]] || return 1
        warnings=$(MANWIDTH=80 man --warnings "$page" 2>&1 >/dev/null)
        [[ -z $warnings ]] || { echo "$warnings"; return 1; }
    done
    MANWIDTH=80 man vexo-cli | grep -q '_sourcePath=PATH'
}
check "man vexo and man vexo-cli render without warnings" manual_pages

# The polkit rule, asked through a real polkitd on a bus of its own: pen
# actions for a member of the group vexo, nothing for anyone else.
polkit_rule() {
    getent group vexo >/dev/null || { echo "the package made no group vexo"; return 1; }
    if ! id vexo-check-member >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin --groups vexo vexo-check-member
        made_users+=(vexo-check-member)
    fi
    id -nG vexo-check-member | grep -qw vexo || { echo "vexo-check-member is not in the group vexo"; return 1; }
    if ! id vexo-check-other >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin vexo-check-other
        made_users+=(vexo-check-other)
    fi
    chmod 755 "$WORK"
    cat >"$WORK/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$WORK/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF
    # The daemon keeps its output open, so its process id goes through a file.
    dbus-daemon --config-file="$WORK/bus.conf" --fork --print-pid >"$WORK/bus.pid"
    BUS_PID=$(cat "$WORK/bus.pid")
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/bus"
    /usr/lib/polkit-1/polkitd --no-debug >"$WORK/polkitd.log" 2>&1 &
    POLKIT_PID=$!
    local tries=0
    until timeout 5 gdbus introspect --system --dest org.freedesktop.PolicyKit1 \
        --object-path /org/freedesktop/PolicyKit1/Authority >/dev/null 2>&1; do
        ((++tries < 25)) || { echo "polkitd did not start"; cat "$WORK/polkitd.log"; return 1; }
        sleep 0.2
    done
    local pen_actions=(filesystem-mount filesystem-mount-other-seat modify-device modify-device-other-seat
        open-device rescan power-off-drive power-off-drive-other-seat eject-media eject-media-other-seat loop-setup)
    local system_actions=(filesystem-mount-system modify-device-system power-off-drive-system eject-media-system
        filesystem-unmount-others loop-delete-others filesystem-fstab open-device-system manage-md-raid)
    # A user asks for every action from one shell of theirs, which polkit
    # judges: one "ACTION yes" or "ACTION no" line each.
    answers() {
        local user=$1
        shift
        runuser -u "$user" -- sh -c 'for action; do
            if pkcheck --action-id "org.freedesktop.udisks2.$action" --process $$ >/dev/null 2>&1; then
                echo "$action yes"
            else
                echo "$action no"
            fi
        done' sh "$@"
    }
    local member other action bad=0
    member=$(answers vexo-check-member "${pen_actions[@]}" "${system_actions[@]}")
    other=$(answers vexo-check-other "${pen_actions[@]}")
    for action in "${pen_actions[@]}"; do
        grep -qx "$action yes" <<<"$member" || { echo "member refused $action"; bad=1; }
        grep -qx "$action no" <<<"$other" || { echo "non-member allowed $action"; bad=1; }
    done
    for action in "${system_actions[@]}"; do
        grep -qx "$action no" <<<"$member" || { echo "member allowed $action"; bad=1; }
    done
    return $bad
}
check "polkit: the group vexo gets the pen actions without a password, and no more" polkit_rule

echo "Package check took $((SECONDS - start)) s"
echo "package: $passed passed, $failed failed"
((failed == 0))
