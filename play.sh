#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

setup_install_packages "${TOVPELKO_BUILD_PACKAGES[@]}"
setup_build tov-pelko
exec "$TOVPELKO_BUILD/tov-pelko"
