#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The writing road of two builds of the library side by side, as hosts run it: one model
# per process, a new process for every run, the two builds alternating.
#
#   bench/roadcompare.sh [-n RUNS] [-w WARMUPS] [-p CPUS] [-d DIR] A=BUILD_A B=BUILD_B CASE...
#
# BUILD_A and BUILD_B are build trees holding libKvr7dbio.so (in the tree or in its src/)
# of any release: the one-shot host roadrun.c of this tree, which calls only the exported
# routines, is built against each; A and B name them in the output. A CASE is db:K (the
# database road, LUOPT 1, the display build included), neu:K (the neutral text file,
# LUOPT 2) or append:K (load case LOAD2 with nodal and element results appended to the
# database of the K block, each build's own, copied afresh and forced to the disk before
# every run). Each case runs WARMUPS runs of each build first (default 1, not counted),
# then RUNS (default 5) rounds of one run of each build, the order turned every round
# (A B, B A, ...). -p runs every run under taskset -c CPUS. The files go to DIR (default a
# new directory under TMPDIR or /tmp, removed at the end); k = 200 writes about 3 GB a run
# of each build.
#
# Printed per case: a line per run (the 1-minute load average as it started), then the
# medians of each build (road seconds, the road's time inside the process; wall seconds,
# the whole process from its start; cpu seconds, user + system; minor page faults; peak
# resident memory, also over the bytes of the files the run writes; the bytes its read
# calls read, the temporary streams' included, over those of the files), the ratios B/A of
# the medians, the median of the ratios of the rounds, the load average's median and
# range, and whether the two builds' files are the same bytes (bench/checksums.sh, clock
# words masked). Last, a Markdown table of every case.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source="$here/.."
runs=5
warmups=1
pin=()
dir=""
while getopts "n:w:p:d:" option; do
  case $option in
    n) runs=$OPTARG ;;
    w) warmups=$OPTARG ;;
    p) pin=(taskset -c "$OPTARG") ;;
    d) dir=$OPTARG ;;
    *) sed -n '/^#   bench/p' "$0" | sed 's/^# *//' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($# >= 3)) || { sed -n '/^#   bench/p' "$0" | sed 's/^# *//' >&2; exit 2; }
names=("${1%%=*}" "${2%%=*}")
builds=("${1#*=}" "${2#*=}")
shift 2
cases=("$@")

if [[ -z $dir ]]; then
  dir=$(mktemp -d "${TMPDIR:-/tmp}/kvr_compareXXXXXX")
  trap 'rm -rf "$dir"' EXIT
fi
mkdir -p "$dir"
for b in 0 1; do
  build=""
  for d in "${builds[$b]}" "${builds[$b]}/src"; do
    [[ -e $d/libKvr7dbio.so ]] && build=$(cd "$d" && pwd) && break
  done
  [[ -n $build ]] || { echo "no libKvr7dbio.so in ${builds[$b]} or its src/" >&2; exit 2; }
  "${CC:-cc}" -O2 -I"$source/include" "$source/bench/roadrun.c" -o "$dir/roadrun$b" \
    -L"$build" -Wl,-rpath,"$build" -lKvr7dbio
done

load() { cut -d' ' -f1 /proc/loadavg; }
now() { date +%s.%N; }
# The value of NAME in a roadrun line.
figure() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
files_of() {  # CASE KIND: the files a run leaves
  case $1 in
    neu) echo block.neu ;;
    *) echo BLOCK.M71 BLOCK.V71 ;;
  esac
}

# RUN_ONE B KIND K: one run of build B in its directory; appends "load wall road cpu
# minflt maxrss_kb read_bytes" to its results file.
run_one() {
  local b=$1 kind=$2 k=$3 work="$dir/work$1" line started ended name
  for name in BLOCK.M71 BLOCK.V71 block.neu; do rm -f "$work/$name"; done
  if [[ $kind == append ]]; then
    for name in BLOCK.M71 BLOCK.V71; do cp "$dir/base$b/$name" "$work/$name"; done
    sync "$work/BLOCK.M71" "$work/BLOCK.V71"
  fi
  local args=(write 1 "$k")
  [[ $kind == neu ]] && args=(write 2 "$k")
  [[ $kind == append ]] && args=(append "$k")
  local avg
  avg=$(load)
  started=$(now)
  line=$(cd "$work" && "${pin[@]}" "$dir/roadrun$b" "${args[@]}") ||
    { echo "${names[$b]}: roadrun ${args[*]} failed: $line" >&2; exit 1; }
  ended=$(now)
  local road user sys minflt rss read
  road=$(figure road_s "$line")
  user=$(figure user_s "$line")
  sys=$(figure sys_s "$line")
  minflt=$(figure minflt "$line")
  rss=$(figure maxrss_kb "$line")
  read=$(figure read_bytes "$line")
  awk -v l="$avg" -v a="$started" -v e="$ended" -v r="$road" -v u="$user" -v s="$sys" \
      -v f="$minflt" -v m="$rss" -v b="$read" \
      'BEGIN { printf "%s %.3f %.3f %.3f %.0f %.0f %.0f\n", l, e - a, r, u + s, f, m, b }' >>"$dir/results$b"
}

table=()
for case in "${cases[@]}"; do
  kind=${case%%:*}
  k=${case#*:}
  [[ $kind =~ ^(db|neu|append)$ && $k =~ ^[0-9]+$ ]] || { echo "unknown case $case" >&2; exit 2; }
  echo "== $case: ${names[0]} against ${names[1]}, $runs rounds ($warmups warm-up), $(nproc) processors${pin:+, taskset -c ${pin[2]}}"
  for b in 0 1; do
    rm -rf "$dir/work$b" && mkdir -p "$dir/work$b"
    : >"$dir/results$b"
    if [[ $kind == append ]]; then
      rm -rf "$dir/base$b" && mkdir -p "$dir/base$b"
      (cd "$dir/base$b" && "$dir/roadrun$b" write 1 "$k" >/dev/null) ||
        { echo "${names[$b]}: the model to append to could not be written" >&2; exit 1; }
    fi
  done
  for ((w = 0; w < warmups; ++w)); do
    run_one 0 "$kind" "$k"
    run_one 1 "$kind" "$k"
  done
  for b in 0 1; do : >"$dir/results$b"; done
  for ((r = 0; r < runs; ++r)); do
    if ((r % 2 == 0)); then order=(0 1); else order=(1 0); fi
    for b in "${order[@]}"; do
      run_one "$b" "$kind" "$k"
      printf '  round %d %-10s load %5s  wall %7s s  road %7s s  cpu %7s s  minflt %8s  rss %7s kB  read %s bytes\n' \
        $((r + 1)) "${names[$b]}" $(tail -n 1 "$dir/results$b")
    done
  done
  files=$(files_of "$kind")
  bytes=0
  for name in $files; do bytes=$((bytes + $(stat -c %s "$dir/work1/$name"))); done
  same=yes
  for name in $files; do
    [[ $("$here/checksums.sh" sum "$dir/work0/$name" | cut -d' ' -f1) == \
       $("$here/checksums.sh" sum "$dir/work1/$name" | cut -d' ' -f1) ]] || same=no
  done
  declare -A med=()
  for b in 0 1; do
    for c in 2 3 4 5 6 7; do med[$b,$c]=$(awk -v c=$c '{ print $c }' "$dir/results$b" | median); done
  done
  pair=$(paste -d' ' "$dir/results0" "$dir/results1" | awk '{ print $10 / $3 }' | median)
  loads=$(cat "$dir/results0" "$dir/results1" | awk '{ print $1 }' | sort -g)
  loadmed=$(median <<<"$loads")
  loadmin=$(head -n 1 <<<"$loads")
  loadmax=$(tail -n 1 <<<"$loads")
  for b in 0 1; do
    awk -v n="${names[$b]}" -v w="${med[$b,2]}" -v r="${med[$b,3]}" -v c="${med[$b,4]}" \
        -v f="${med[$b,5]}" -v m="${med[$b,6]}" -v rb="${med[$b,7]}" -v bytes="$bytes" \
        'BEGIN { printf "  median %-10s road %.3f s  wall %.3f s  cpu %.3f s  minflt %d  rss %.0f MB (%.2f of %.0f MB of files)  read %.0f MB (%.3f of the files)\n", n, r, w, c, f, m * 1024 / 1e6, m * 1024 / bytes, bytes / 1e6, rb / 1e6, rb / bytes }'
  done
  ratios=$(awk -v r0="${med[0,3]}" -v r1="${med[1,3]}" -v w0="${med[0,2]}" -v w1="${med[1,2]}" \
               -v c0="${med[0,4]}" -v c1="${med[1,4]}" -v f0="${med[0,5]}" -v f1="${med[1,5]}" \
               -v m0="${med[0,6]}" -v m1="${med[1,6]}" -v p="$pair" \
               'BEGIN { printf "%.2f %.2f %.2f %.2f %.2f %.2f", r1 / r0, p, w1 / w0, c1 / c0, f1 / f0, m1 / m0 }')
  read -r road_ratio pair_ratio wall_ratio cpu_ratio fault_ratio rss_ratio <<<"$ratios"
  echo "  ${names[1]} / ${names[0]}: road $road_ratio (rounds' median $pair_ratio), wall $wall_ratio, cpu $cpu_ratio, minflt $fault_ratio, rss $rss_ratio"
  echo "  load average $loadmed ($loadmin to $loadmax); files the same bytes: $same"
  table+=("$(awk -v c="$case" -v r0="${med[0,3]}" -v r1="${med[1,3]}" -v rr="$road_ratio" \
      -v pr="$pair_ratio" -v f0="${med[0,5]}" -v f1="${med[1,5]}" -v fr="$fault_ratio" \
      -v m0="${med[0,6]}" -v m1="${med[1,6]}" -v bytes="$bytes" -v l="$loadmed" \
      -v lmin="$loadmin" -v lmax="$loadmax" -v same="$same" -v b0="${med[0,7]}" -v b1="${med[1,7]}" \
      'BEGIN { printf "| %s | %.3f | %.3f | **%s** (%s) | %d | %d | %s | %.0f (%.2f) | %.0f (%.2f) | %.0f | %.3f / %.3f | %s (%s-%s) | %s |", c, r0, r1, rr, pr, f0, f1, fr, m0 * 1024 / 1e6, m0 * 1024 / bytes, m1 * 1024 / 1e6, m1 * 1024 / bytes, bytes / 1e6, b0 / bytes, b1 / bytes, l, lmin, lmax, same }')")
  unset med
done

echo
echo "| case | ${names[0]} s | ${names[1]} s | ${names[1]} / ${names[0]} (rounds) | ${names[0]} minflt | ${names[1]} minflt | minflt ratio | ${names[0]} RSS MB (x files) | ${names[1]} RSS MB (x files) | files MB | read / files (${names[0]} / ${names[1]}) | load (range) | same bytes |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${table[@]}"
