#!/usr/bin/env bash
# Refuses a build folder that belongs to another user (say, one a test run as root
# left in this clone): building into it would fail half-way with a message about
# some cache file that cannot be saved.
set -euo pipefail
for folder in "$@"; do
  [ -e "$folder" ] || continue
  owner="$(stat -c %u "$folder")"
  if [ "$owner" != "$(id -u)" ]; then
    name="$(stat -c %U "$folder")"
    who="$name"
    [ "$owner" = 0 ] || who="$name or root"
    {
      echo "The build folder $folder belongs to $name, not to $(id -un)."
      echo "Remove it as $who (rm -rf '$folder'), or build as $name."
    } >&2
    exit 1
  fi
done
