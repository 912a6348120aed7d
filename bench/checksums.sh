#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The files of the writing road's benchmark, byte for byte: the one-shot host roadrun
# (roadrun.c) built against the shared library of a build writes them, and their MD5 sums,
# the clock words masked, are set against the list bench/checksums.md5.
#
#   bench/checksums.sh check BUILD [LIST]  writes every case with BUILD's libKvr7dbio.so and
#                                          compares; exit 1 when a sum differs
#   bench/checksums.sh make BUILD          prints the list of BUILD's sums
#   bench/checksums.sh sum FILE...         the masked sum of each file (named as the road
#                                          names it: *.M71, *.V71, or any other)
#
# The cases: the database (LUOPT 1) and the neutral file (LUOPT 2) of the block of K = 20,
# 50 and 100, and an append of load case LOAD2 to the block database of K = 50 and 100:
# nodal and element results (append_kK), and nodal results alone (append_nodal_kK). They
# take about 1 GB under TMPDIR (or /tmp) while they run, and a minute or two.
#
# Masked (set to zero before the sum): the creation date and time in the header page of
# both database files (day, month, year, hour, minute, second: bytes 44 to 67), and the two
# dates and times of the first load case in the model file (day, month, year, hour,
# minute, twice: bytes 1388 to 1427). The neutral file holds no clock.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source="$here/.."

# The byte ranges masked in a file named NAME: "FIRST COUNT" lines.
mask_ranges() {
  case "$1" in
    *.M71) printf '44 24\n1388 40\n' ;;
    *.V71) printf '44 24\n' ;;
  esac
}

# The MD5 sum of FILE with its masked ranges zeroed.
masked_md5() {
  local file=$1 at=0 first count
  {
    while read -r first count; do
      dd if="$file" iflag=skip_bytes,count_bytes skip="$at" count=$((first - at)) bs=64K \
        status=none
      head -c "$count" /dev/zero
      at=$((first + count))
    done < <(mask_ranges "$file")
    tail -c +$((at + 1)) "$file"
  } | md5sum | cut -d' ' -f1
}

# The directory of BUILD that holds libKvr7dbio.so: BUILD itself or its src/.
library_dir() {
  local d
  for d in "$1" "$1/src"; do
    [[ -e $d/libKvr7dbio.so ]] && { (cd "$d" && pwd); return; }
  done
  echo "no libKvr7dbio.so in $1 or $1/src" >&2
  exit 2
}

# Builds roadrun against the libKvr7dbio.so of BUILD as OUT.
build_host() {
  local build out=$2
  build=$(library_dir "$1")
  "${CC:-cc}" -O2 -I"$source/include" "$source/bench/roadrun.c" -o "$out" \
    -L"$build" -Wl,-rpath,"$build" -lKvr7dbio
}

# Writes every case with HOST in DIR and prints "SUM  CASE/FILE" for each file.
write_cases() {
  local host=$1 dir=$2 k luopt name
  for k in 20 50 100; do
    for luopt in 1 2; do
      rm -rf "$dir/run" && mkdir "$dir/run"
      (cd "$dir/run" && "$host" write "$luopt" "$k" >/dev/null) ||
        { echo "roadrun write $luopt $k failed" >&2; exit 1; }
      for name in $(cd "$dir/run" && ls); do
        printf '%s  write_luopt%s_k%s/%s\n' "$(masked_md5 "$dir/run/$name")" "$luopt" "$k" "$name"
      done
    done
  done
  for k in 50 100; do
    for results in "" nodal; do
      rm -rf "$dir/run" && mkdir "$dir/run"
      (cd "$dir/run" && "$host" write 1 "$k" >/dev/null && "$host" append "$k" $results >/dev/null) ||
        { echo "roadrun append $k $results failed" >&2; exit 1; }
      for name in BLOCK.M71 BLOCK.V71; do
        printf '%s  append%s_k%s/%s\n' "$(masked_md5 "$dir/run/$name")" "${results:+_$results}" "$k" "$name"
      done
    done
  done
  rm -rf "$dir/run"
}

usage() {
  sed -n '/^#   bench/p' "$0" | sed 's/^# *//' >&2
  exit 2
}

command=${1:-}
case "$command" in
  sum)
    shift
    (($#)) || usage
    for file in "$@"; do printf '%s  %s\n' "$(masked_md5 "$file")" "$file"; done
    ;;
  make | check)
    (($# >= 2)) || usage
    work=$(mktemp -d "${TMPDIR:-/tmp}/kvr_sumsXXXXXX")
    trap 'rm -rf "$work"' EXIT
    build_host "$2" "$work/roadrun" || exit 2
    if [[ $command == make ]]; then
      write_cases "$work/roadrun" "$work"
      exit 0
    fi
    list=${3:-$here/checksums.md5}
    write_cases "$work/roadrun" "$work" >"$work/sums"
    grep -v '^#' "$list" >"$work/listed"
    if diff -u "$work/listed" "$work/sums"; then
      echo "all $(wc -l <"$work/listed") files as listed in $list"
    else
      echo "the files differ from $list (lines - listed, + written)" >&2
      exit 1
    fi
    ;;
  *) usage ;;
esac
