#!/usr/bin/env bash
# Builds the Debian package of the program with CPack's DEB generator and
# writes it into dist/; the last line printed is the package's path.
# Installs what it needs first (scripts/setup.sh). Builds a Release with
# warnings as errors in build-package, or, when KORVALITH_PACKAGE_BUILD_DIR
# names an already configured build (the test command's), brings that one up
# to date instead of compiling the program again.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh >&2

build=${KORVALITH_PACKAGE_BUILD_DIR:-}
if [ -z "$build" ]; then
  build=build-package
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DKORVALITH_WERROR=ON -DKORVALITH_TESTS=OFF -DKORVALITH_BENCH=OFF >&2
fi
cmake --build "$build" --parallel "$(nproc)" --target korvalith >&2

# CPack's own scratch folder stays in the build; only the package goes to dist/.
rm -rf "$build/cpack"
cpack --config "$build/CPackConfig.cmake" -B "$build/cpack" >&2
packages=("$build"/cpack/*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
  echo "package.sh: CPack made ${#packages[@]} packages, expected one" >&2
  exit 1
fi
mkdir -p dist
mv -f "${packages[0]}" dist/
echo "$PWD/dist/$(basename "${packages[0]}")"
