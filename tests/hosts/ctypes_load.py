# SPDX-License-Identifier: MIT
# Python loads the shared library LIBRARY with ctypes, as a script that drives an analysis
# does, and asks dll_vrpre for the version: it must be VERSION (MAJOR.MINOR.PATCH) in that
# routine's encoding, with no release letter. Exit status 77 (skipped) where this Python
# has no ctypes.
import sys

try:
    import ctypes
except ImportError:
    print("this python3 has no ctypes: skipped")
    sys.exit(77)

library_path, version = sys.argv[1], sys.argv[2]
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
for line in failed:
    print("FAILED " + line)
print(f"{library_path}: loaded by ctypes, dll_vrpre answered {answer.value:.4f}")
sys.exit(1 if failed else 0)
