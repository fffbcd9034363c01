#!/usr/bin/env bash
# Sets up, builds and starts Dazudadu. The working directory (with the tables in dane/ and stacje/)
# is the first argument, else $DAZUDADU_DIR, else ~/Dazudadu; the set-up tool fills it with the
# demo log when it has no tables yet.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
dir="${1:-${DAZUDADU_DIR:-$HOME/Dazudadu}}"
if [ ! -e "$dir/dane/dazudadu.db" ] && [ ! -e "$dir/dane/radiostacja.DB" ] && [ ! -e "$dir/stacje/sp.dbf" ]; then
  echo "Creating the demo data in $dir"
  "$root/build/dazudadu-setup" "$dir" --demo
fi
echo "Starting Dazudadu in $dir"
cd "$dir"
exec "$root/build/dazudadu"
