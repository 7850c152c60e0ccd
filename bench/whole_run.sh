#!/usr/bin/env bash
# What the user waits for: whole installer runs timed as processes, from the start of the process
# to its end, under Wine. Three contenders over the same product files, interleaved in rounds:
#   stub  wine SET-stub.exe /hide   (tarvo-pack build, engine stand-in that ends at once with 0)
#   loop  wine inflate_ref.exe SET-stub.exe DIR   (the plain zlib inflate-to-files loop, mingw)
#   nsis  wine SET-nsis.exe /S /D=DIR   (makensis from Debian's nsis: zlib, not solid)
# Sets: many (200 MB in 2000 files, half text-like, half random), one (one 400 MB file) and
# engine (no product files: the fixed cost of a run). Not part of `make test`.
#   bench/whole_run.sh
# BENCH_SCALE scales every input size (default 1); BENCH_RUNS timed rounds (default 5);
# BENCH_KEEP=1 keeps build/bench/whole.*. Needs the native and Windows builds (make native win);
# installs Debian's nsis when makensis is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# One Xvfb display for the whole run (scripts/with-display.sh also stops the wineserver at the end).
if [ -z "${TARVO_BENCH_INNER:-}" ]; then
  TARVO_BENCH_INNER=1 exec bash "$here/scripts/with-display.sh" bash "$0" "$@"
fi

scale=${BENCH_SCALE:-1}
runs=${BENCH_RUNS:-5}
native=$here/build/native
win=$here/build/win
for f in "$native/tarvo-pack" "$win/tarvostub.exe" "$win/engine_standin.exe"; do
  [ -f "$f" ] || { echo "whole_run.sh: $f is missing (run make native win)" >&2; exit 1; }
done
if ! command -v makensis >/dev/null; then
  echo "== installing Debian's nsis"
  sudo=; [ "$(id -u)" -ne 0 ] && sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -o DPkg::Lock::Timeout=600 \
    --no-install-recommends nsis
fi

mkdir -p "$here/build/bench"
work=$(mktemp -d "$here/build/bench/whole.XXXXXX")
keeper=
cleanup() {
  local status=$?
  set +e  # whatever state the runs are in, the inputs must go
  if [ -n "$keeper" ]; then
    wineserver -k 2>/dev/null  # ends notepad too, and with it its Wine launcher
    wait "$keeper" 2>/dev/null
  fi
  [ -n "${BENCH_KEEP:-}" ] || rm -rf "$work"
  return "$status"
}
trap cleanup EXIT
bytes_of() { python3 -c "print(int(float('$scale') * $1))"; }

echo "== building the loop (bench/inflate_ref.cpp, mingw -O2)"
i686-w64-mingw32-g++-posix -std=c++20 -O2 -I"$here/src" "$here/bench/inflate_ref.cpp" \
  "$here/src/payload/ByteSource.cpp" "$here/src/payload/TrailerReader.cpp" \
  "$here/src/payload/StubImage.cpp" /usr/i686-w64-mingw32/lib/libz.a -static \
  -o "$work/inflate_ref.exe"
cp "$win/engine_standin.exe" "$work/Engine.exe"

echo "== making the inputs (BENCH_SCALE=$scale)"
sets=(engine many one)
mkdir -p "$work/in/engine" "$work/in/many" "$work/in/one"
count=$(python3 -c "print(max(2, int(float('$scale') * 2000)))")
python3 "$here/bench/make_inputs.py" many "$work/in/many" "$(bytes_of 200000000)" "$count"
python3 "$here/bench/make_inputs.py" one "$work/in/one/big.bin" "$(bytes_of 400000000)"

echo "== building the installers"
for set in "${sets[@]}"; do
  # The builder's defaults (level 9, 32 MiB pieces), as a product would ship.
  "$native/tarvo-pack" build --stub "$win/tarvostub.exe" --engine "$work/Engine.exe" \
    --engine-args "/E_exit=0" --product-folder "$work/in/$set" -j 2 --seed 1 \
    -o "$work/$set-stub.exe" --quiet >/dev/null
  python3 "$here/bench/whole_run.py" nsi "$work/in/$set" "$work/$set-nsis.exe" "$work/$set.nsi"
  makensis -V1 "$work/$set.nsi" >/dev/null
  printf '  %-6s %5s files, %10s bytes in; stub installer %10s, nsis installer %10s bytes\n' \
    "$set" "$(find "$work/in/$set" -type f | wc -l)" "$(find "$work/in/$set" -type f -printf '%s\n' | awk '{n += $1} END {print n + 0}')" \
    "$(stat -c %s "$work/$set-stub.exe")" "$(stat -c %s "$work/$set-nsis.exe")"
done

# Wine's own start-up: the first Wine process of a session starts the wineserver and Wine's
# system processes (services, the desktop's explorer), which end again a few seconds after the
# last program; every run would pay for them anew. A user's Windows has them running, so they
# start once here and stay for the whole benchmark: `wineserver -p` keeps the server, and one idle
# GUI program (notepad on the private display) keeps the system processes and the desktop. At
# the end `wineserver -k` stops them all (scripts/with-display.sh does so too). What each run
# still pays is the start of its own Wine process, alike for the three contenders.
export WINEPREFIX=${TARVO_WINEPREFIX:-$here/build/wineprefix}
export WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineserver -p 2>/dev/null || true  # a server already up for this prefix is kept by the keeper
bash "$here/scripts/wine-run.sh" "$work/inflate_ref.exe" >/dev/null 2>&1 || true  # makes the prefix
wine notepad >/dev/null 2>&1 &
keeper=$!
sleep 3

python3 "$here/bench/whole_run.py" rounds "$work" "$runs" "${sets[@]}"
printf '%-7s%16s\n' tarvostub.exe "$(stat -c %s "$win/tarvostub.exe")"
echo
echo "(BENCH_SCALE=$scale. Each time runs from the start of the process to its end, Wine's start"
echo " of that process included. The stub checks its file (up to 50 MiB), extracts into a temporary"
echo " folder, starts the engine, waits for it and removes the folder again; the loop only inflates"
echo " into a folder; NSIS checks its CRC and installs into a folder. The files the loop and NSIS"
echo " leave are removed between runs, untimed.)"
