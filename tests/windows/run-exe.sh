#!/usr/bin/env bash
# Runs a Windows test program under Wine in the tests' prefix; its exit code is the result.
# Usage: run-exe.sh BUILD_FOLDER PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-driver.sh"
require_display_and wine
wine_environment "$1"
shift
exec wine "$@"
