#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are missing.
#   tools/install-deps.sh        every package (the tests, benchmarks and tools too)
#   tools/install-deps.sh play   only those that building and running the program need: the
#                                list up to its "# --- only for the tests" line
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
only_play=false
[[ "${1:-}" == play ]] && only_play=true
missing=()
while read -r pkg; do
  [[ "$pkg" == "# --- only for the tests"* ]] && $only_play && break
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$here/debian-packages.txt"
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
