# Shared by scripts/run and scripts/test: installs the Debian packages that are
# missing, and only those.

# Packages needed to build and run the program.
KESTRAVA_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config lld
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcurl4-openssl-dev libssl-dev openssl libjson-c-dev
  qtkeychain-qt6-dev libsecret-1-0
  libbenchmark-dev libtcmalloc-minimal4
)
# Packages the tests need besides: GoogleTest and the loopback peers.
KESTRAVA_TEST_PACKAGES=(
  libgtest-dev libgmock-dev
  python3 python3-aiosmtpd dnsmasq-base
  xvfb xauth
  idn2
  dbus gnome-keyring
)

missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done
}

ensure_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "Kestrava needs these Debian packages, and this user cannot install them:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}) and run this script again." >&2
      exit 1
    fi
  fi
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get update -qq; then
    echo "apt-get update failed; the package lists may be stale." >&2
  fi
  if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "Could not install: ${missing[*]}" >&2
    echo "Check the network and the apt sources, then run this script again." >&2
    exit 1
  fi
}

build_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  echo "$n"
}
