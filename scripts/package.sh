#!/usr/bin/env bash
# Makes the drop-in package, an archive laid out as the simulator's installation folder (Modules/,
# Config/Vessels/, Meshes/, Sound/, Scenarios/Tavrin/ and an install note), as .tar.gz and .zip:
#   scripts/package.sh [--sdk-include DIR [--sdk-libraries LIBS] [--module-prefix PREFIX]]
# With --sdk-include the modules are built against the simulator's headers in build-sdk/ and
# packaged; without it the package holds the host's own modules, which the simulator cannot load
# (the archive's name and its note say so). The data files and the archive come from build/,
# the folder scripts/run.sh builds in. --module-prefix defaults to lib, as the simulator's Linux
# port names its modules.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/package.sh [--sdk-include DIR [--sdk-libraries LIBS] [--module-prefix PREFIX]]" >&2; exit 2; }
sdk_include="" sdk_libraries="" module_prefix=lib
while [ $# -gt 0 ]; do
  case "$1" in
    --sdk-include) [ $# -ge 2 ] || usage; sdk_include=$2; shift 2 ;;
    --sdk-libraries) [ $# -ge 2 ] || usage; sdk_libraries=$2; shift 2 ;;
    --module-prefix) [ $# -ge 2 ] || usage; module_prefix=$2; shift 2 ;;
    -h|--help) usage ;;
    *) echo "scripts/package.sh: unknown argument '$1'" >&2; usage ;;
  esac
done
if [ -z "$sdk_include" ] && [ -n "$sdk_libraries" ]; then
  echo "scripts/package.sh: --sdk-libraries needs --sdk-include" >&2; exit 2
fi
if [ -n "$sdk_include" ] && [ ! -f "$sdk_include/Orbitersdk.h" ]; then
  echo "scripts/package.sh: $sdk_include holds no Orbitersdk.h" >&2; exit 2
fi
scripts/setup.sh

modules=""
if [ -n "$sdk_include" ]; then
  scripts/build-quietly.sh build-sdk "the modules against the simulator's headers" \
    -DTAVRIN_SDK_INCLUDE="$(realpath "$sdk_include")" -DTAVRIN_SDK_LIBRARIES="$sdk_libraries" \
    -DTAVRIN_MODULE_PREFIX="$module_prefix"
  modules=$PWD/build-sdk/Modules
fi
rm -f build/Tavrin-*.tar.gz build/Tavrin-*.zip   # so that an old archive never passes for a new one
# The package target builds everything first (as cpack does); its archives land in build/.
TAVRIN_TARGET=package scripts/build-quietly.sh build "the host's data files and the package" \
  -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=OFF -DTAVRIN_PACKAGE_MODULES="$modules"
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' build/CPackConfig.cmake)
for archive in "build/$name.tar.gz" "build/$name.zip"; do
  [ -f "$archive" ] || { echo "scripts/package.sh: $archive was not made" >&2; exit 1; }
  echo "$archive"
done
[ -n "$modules" ] || echo "(the host's modules: the simulator cannot load them; give --sdk-include for its own)" >&2
