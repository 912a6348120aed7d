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
# nodal and element results (append_kK), and nodal results alone (append_nodal_kK); the
# same of the gapped block of K = 20 (ids with gaps, ISYS and attribute words not 0, so
# that a word sent and not written changes a sum: roadrun.c; write_gapped_luoptL_k20,
# append_gapped_k20). They take about 1 GB under TMPDIR (or /tmp) while they run, and a
# minute or two.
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

# Runs roadrun (HOST) with each of the argument lists RUNS in turn in a new DIR/run and
# prints "SUM  TAG/NAME" for each file NAME of NAMES it leaves (every file when NAMES is
# empty).
run_case() {
  local host=$1 dir=$2 tag=$3 names=$4 args name
  shift 4
  rm -rf "$dir/run" && mkdir "$dir/run"
  for args in "$@"; do
    # shellcheck disable=SC2086 # ARGS is a list of words
    (cd "$dir/run" && "$host" $args >/dev/null) || { echo "roadrun $args failed" >&2; exit 1; }
  done
  for name in ${names:-$(cd "$dir/run" && ls)}; do
    printf '%s  %s/%s\n' "$(masked_md5 "$dir/run/$name")" "$tag" "$name"
  done
}

# Writes every case with HOST in DIR and prints "SUM  CASE/FILE" for each file.
write_cases() {
  local host=$1 dir=$2 k luopt results
  local appended="BLOCK.M71 BLOCK.V71"
  for k in 20 50 100; do
    for luopt in 1 2; do
      run_case "$host" "$dir" "write_luopt${luopt}_k$k" "" "write $luopt $k"
    done
  done
  for k in 50 100; do
    for results in "" nodal; do
      run_case "$host" "$dir" "append${results:+_$results}_k$k" "$appended" "write 1 $k" \
        "append $k $results"
    done
  done
  for luopt in 1 2; do
    run_case "$host" "$dir" "write_gapped_luopt${luopt}_k20" "" "write $luopt 20 gapped"
  done
  run_case "$host" "$dir" append_gapped_k20 "$appended" "write 1 20 gapped" "append 20 gapped"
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
