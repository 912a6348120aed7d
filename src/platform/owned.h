// The name by which every floor reaches a block that one floor owns: writable (T&) in the
// code of the owner, read-only (const T&) in every other floor's, so that the compiler
// refuses a write from outside the owner. Each floor's library is compiled with its own
// KVR_FLOOR_<NAME> (src/CMakeLists.txt; the test programs with all of them, for their
// fixtures). A block's header declares the block and its name:
//   inline ModCnt gModCntBlock;
//   static constexpr OwnedByModelDb<ModCnt> MODCNT = gModCntBlock;
#pragma once

namespace kvr {

#ifdef KVR_FLOOR_RUNTIME
template <class T> using OwnedByRuntime = T&;
#else
template <class T> using OwnedByRuntime = const T&;
#endif

#ifdef KVR_FLOOR_MODELDB
template <class T> using OwnedByModelDb = T&;
#else
template <class T> using OwnedByModelDb = const T&;
#endif

#ifdef KVR_FLOOR_GEOMETRY
template <class T> using OwnedByGeometry = T&;
#else
template <class T> using OwnedByGeometry = const T&;
#endif

#ifdef KVR_FLOOR_COMMAND
template <class T> using OwnedByCommand = T&;
#else
template <class T> using OwnedByCommand = const T&;
#endif

#ifdef KVR_FLOOR_PLOT
template <class T> using OwnedByPlot = T&;
#else
template <class T> using OwnedByPlot = const T&;
#endif

#ifdef KVR_FLOOR_DBINTERFACE
template <class T> using OwnedByDbInterface = T&;
#else
template <class T> using OwnedByDbInterface = const T&;
#endif

#ifdef KVR_FLOOR_MODELQUERY
template <class T> using OwnedByModelQuery = T&;
#else
template <class T> using OwnedByModelQuery = const T&;
#endif

}  // namespace kvr
