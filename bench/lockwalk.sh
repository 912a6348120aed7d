#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the write lock costs an append, as hosts meet it: one append of a small model a new
# process, in each lock mode, as root and as another user, with the model's word 0 (the
# last writer closed) and with the word of a writer that was killed, on the machine as it
# is and with PROCS more processes asleep (half of them root's, half nobody's).
#
#   bench/lockwalk.sh [-n RUNS] [-p PROCS] BUILD
#
# BUILD is a build tree holding libKvr7dbio.so (in the tree or in its src/) and the test
# shim kvr_pagefault.so (tests/hosts/), which stands for a file system that refuses record
# locks (KVR_LOCK_REFUSE) and, where asked, keeps no extended attributes (KVR_MARKS_REFUSE).
# The lock modes: "record" (the file system's record locks), "marks" (lock files and the
# mark on the index file) and "nomarks" (lock files alone). Each cell runs RUNS (default 5)
# appends after one not counted, and prints the median of the whole process's wall
# seconds and, from one run under strace -f -c, the number of system calls it made.
# Run as root (the other user is nobody, by setpriv).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runs=5
procs=2000
while getopts "n:p:" option; do
  case $option in
    n) runs=$OPTARG ;;
    p) procs=$OPTARG ;;
    *) sed -n '/^#   bench/p' "$0" | sed 's/^# *//' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($# == 1)) || { sed -n '/^#   bench/p' "$0" | sed 's/^# *//' >&2; exit 2; }
build=$(cd "$1" && pwd)
lib=$build/src
[[ -e $lib/libKvr7dbio.so ]] || lib=$build
shim=$build/tests/hosts/kvr_pagefault.so
[[ -e $shim ]] || { echo "no $shim: build the tests first" >&2; exit 2; }
((EUID == 0)) || { echo "run as root" >&2; exit 2; }
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/kvr_lockwalkXXXXXX")
chmod 0755 "$dir"
sleepers=()
cleanup() {
  ((${#sleepers[@]})) && kill "${sleepers[@]}" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
"${CC:-cc}" -O2 -I"$here/../include" "$here/roadrun.c" -o "$dir/roadrun" -L"$lib" \
  -lKvr7dbio -Wl,-rpath,"$lib"
mkdir "$dir/base"
(cd "$dir/base" && "$dir/roadrun" write 1 4 >/dev/null)

# The id of a process that has ended.
dead() { sh -c 'echo $$'; }

# Word 18 of index page 1 of the model in DIR set to WORD.
plant() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($2 & 255)) $((($2 >> 8) & 255)) \
    $((($2 >> 16) & 255)) $((($2 >> 24) & 255)))" |
    dd of="$1/BLOCK.M71" bs=1 seek=68 conv=notrunc status=none
}

# One append in a fresh copy: MODE USER WORD, then the command to run it under (time or
# strace). Prints what that command prints.
append() {
  local mode=$1 user=$2 word=$3
  shift 3
  local work=$dir/work
  rm -rf "$work"
  cp -a "$dir/base" "$work"
  chmod -R a+rwX "$work"
  if [[ $word == killed ]]; then
    # What a writer of this machine killed while it wrote leaves: its id in the word, and
    # where record locks are refused its lock file and its mark, naming it.
    local pid line
    pid=$(dead)
    plant "$work" "$pid"
    line="$pid $(hostname) 0 $(cat /proc/sys/kernel/random/boot_id) $(readlink /proc/self/ns/pid)"
    if [[ $mode != record ]]; then
      echo "$line" >"$work/BLOCK.M71.lock"
      [[ $mode == marks ]] && python3 -c 'import os, sys
os.setxattr(sys.argv[1], "user.kvr7dbio.lock", (sys.argv[2] + "\n").encode())' \
        "$work/BLOCK.M71" "$line"
    fi
  fi
  local env=(LD_PRELOAD="$shim" KVR_LOCK_REFUSE= KVR_MARKS_REFUSE=)
  [[ $mode != record ]] && env[1]=KVR_LOCK_REFUSE=EINVAL
  [[ $mode == nomarks ]] && env[2]=KVR_MARKS_REFUSE=1
  local as=()
  [[ $user == nobody ]] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  (cd "$work" && "$@" env "${env[@]}" "${as[@]}" "$dir/roadrun" append 4 nodal >/dev/null)
}

# Runs the command given, adding its wall microseconds to the file walls.
timed() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$dir/walls"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cell() {
  local mode=$1 user=$2 word=$3 k calls
  append "$mode" "$user" "$word"
  : >"$dir/walls"
  for ((k = 0; k < runs; ++k)); do append "$mode" "$user" "$word" timed; done
  median <"$dir/walls" >"$dir/wall"
  append "$mode" "$user" "$word" strace -f -c -o "$dir/strace.out"
  calls=$(awk '$NF == "total" { print $4 }' "$dir/strace.out")
  printf "| %s | %s | %s | %s | %.3f | %s |\n" "$machine" "$mode" "$user" "$word" \
    "$(awk '{ print $1 / 1e6 }' "$dir/wall")" "$calls"
}

table() {
  for mode in record marks nomarks; do
    for user in root nobody; do
      for word in 0 killed; do cell "$mode" "$user" "$word"; done
    done
  done
}

echo "| processes | lock | user | word 18 | wall s (median of $runs) | system calls |"
echo "|---|---|---|---|---|---|"
machine="$(ls /proc | grep -c '^[0-9]')"
table
for ((k = 0; k < procs; ++k)); do
  if ((k % 2)); then
    setpriv --reuid=65534 --regid=65534 --clear-groups sleep 3600 &
  else
    sleep 3600 &
  fi
  sleepers+=($!)
done
sleep 1
machine="$(ls /proc | grep -c '^[0-9]')"
table
