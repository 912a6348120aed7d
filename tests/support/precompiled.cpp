// SPDX-License-Identifier: MIT
// The translation unit that makes the test programs' precompiled header (tests/CMakeLists.txt):
// the header alone, nothing of its own.
