# SPDX-License-Identifier: MIT
# Python loads the shared library LIBRARY with ctypes, as a script that drives an analysis
# does, and asks dll_vrpre for the version: it must be VERSION (MAJOR.MINOR.PATCH) in that
# routine's encoding, with no release letter. Then, where MODEL is given, it loads the
# library, opens the saved model MODEL with dll_ustrt2 (the session left open) and unloads
# it again, 50 times: the unload ends the session, closing its model file, and gives back
# what the library took, so that the open descriptors and threads are as after the first
# five loads and the resident memory within 1 MB of it. Exit status 77 (skipped) where
# this Python has no ctypes.
import os
import sys

try:
    import ctypes
    import _ctypes
except ImportError:
    print("this python3 has no ctypes: skipped")
    sys.exit(77)

CYCLES = 50
SETTLED = 5
MOST_GROWTH = 1 << 20

library_path, version = sys.argv[1], sys.argv[2]
model = sys.argv[3] if len(sys.argv) > 3 else None
library_path = os.path.abspath(library_path)
major, minor, patch = (int(n) for n in version.split("."))
library = ctypes.CDLL(library_path)
words = [ctypes.c_int32(0) for _ in range(6)]
answer = ctypes.c_float(-1.0)
letter = ctypes.c_int32(0)
library.dll_vrpre.restype = None
library.dll_vrpre(*[ctypes.byref(w) for w in words], ctypes.byref(answer), ctypes.byref(letter))
expected = ctypes.c_float((100 * major + 10 * minor + patch) / 10000.0).value
failed = []
if answer.value != expected:
    failed.append(f"version {answer.value}, not {expected}")
if letter.value != 0x20202020:
    failed.append(f"release letter 0x{letter.value & 0xFFFFFFFF:08x}")
if not (1 <= words[0].value <= 31 and 1 <= words[1].value <= 12 and words[2].value >= 1970):
    failed.append("date " + "-".join(str(w.value) for w in words[:3]))
print(f"{library_path}: loaded by ctypes, dll_vrpre answered {answer.value:.4f}")
_ctypes.dlclose(library._handle)
del library


def figures():
    """Resident bytes, open descriptors and threads of this process."""
    with open("/proc/self/statm") as statm:
        resident = int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
    return resident, len(os.listdir("/proc/self/fd")), len(os.listdir("/proc/self/task"))


def cycles(model):
    """The loads, sessions and unloads of MODEL."""
    # The model is named from its own directory: a name holds at most 80 characters.
    os.chdir(os.path.dirname(os.path.abspath(model)))
    name = os.path.basename(model).ljust(80).encode()
    work = (ctypes.c_int32 * 4096)()
    settled = None
    for cycle in range(CYCLES):
        library = ctypes.CDLL(library_path)
        size, status = ctypes.c_int32(len(work)), ctypes.c_int32(-1)
        library.dll_ustrt2.restype = None
        library.dll_ustrt2(ctypes.c_char_p(name), work, ctypes.byref(size), ctypes.byref(status))
        if status.value != 0:
            failed.append(f"cycle {cycle}: dll_ustrt2 answered {status.value}")
            break
        _ctypes.dlclose(library._handle)
        del library
        if cycle == SETTLED - 1:
            settled = figures()
    if settled is not None and not failed:
        last = figures()
        growth = [a - b for a, b in zip(last, settled)]
        print(f"{CYCLES} loads, sessions and unloads: resident {growth[0]:+d} bytes, "
              f"descriptors {growth[1]:+d}, threads {growth[2]:+d} after the first {SETTLED}")
        if growth[0] >= MOST_GROWTH:
            failed.append("the resident memory grew")
        if growth[1] != 0:
            failed.append("descriptors left open")
        if growth[2] != 0:
            failed.append("threads left")


if model is not None:
    cycles(model)
for line in failed:
    print("FAILED " + line)
sys.exit(1 if failed else 0)
