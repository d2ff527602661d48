# shellcheck shell=bash
# Installing Debian packages, shared by ./dev and bench/run (sourced, not run).
# Several installs may run at once on one machine: apt-get waits for the lock instead of failing.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed' ||
            echo "$pkg"
    done
}

# Installs those of the named packages that are missing; a name ending in :i386 adds the
# architecture first.
install_packages() {
    local todo
    mapfile -t todo < <(missing "$@")
    [ "${#todo[@]}" -eq 0 ] && return 0
    echo "Installing: ${todo[*]}"
    if printf '%s\n' "${todo[@]}" | grep -q ':i386$' &&
        ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root dpkg --add-architecture i386
    fi
    as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${todo[@]}"
}
