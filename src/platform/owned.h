// SPDX-License-Identifier: MIT
// The blocks that one floor owns, and the names by which every floor reaches them.
//
// A block's object is the private member of an OwnedBlock<T, Owner>: no code names the
// object itself. Every floor reaches it by the block's usual name, a reference with
// constant initialization (no indirection: the same code as the object's own name), which
// only the owner's code gets as T&. Each floor's library is compiled with its own
// KVR_FLOOR_<NAME> (src/CMakeLists.txt; the test programs with all of them, for their
// fixtures), and only under its own name is the floor's BlockWriter<Floor::...>, the one
// friend of its blocks, defined. So a write from another floor, by the usual name, by a
// pointer or reference taken from it or by an inline helper compiled into that floor's
// code, meets a const object and is refused (the compiler's read-only message); one that
// reaches for the object or the writer is refused naming the owner
// ("OwnedBlock<..., Floor::ModelDb>::object_" private, "BlockWriter<Floor::ModelDb>"
// undefined). Other floors change a block only through the writer routines that its owner
// declares beside it and defines in its own code.
//
// A block's header declares its name:
//   static constexpr OwnedByModelDb<ModCnt> MODCNT = ownedBlock<ModCnt, Floor::ModelDb>();
// (A third argument, the block's start value, tells apart two blocks of one type.)
//
// OwnedBlock and BlockWriter are the same classes in every translation unit; what differs
// per floor is whether BlockWriter<F> is defined, and the usual names and ownedBlock, which
// have internal linkage.
#pragma once

namespace kvr {

enum class Floor { Runtime, Messages, ModelDb, Geometry, Command, Plot, DbInterface, ModelQuery };

// The writer of floor F's blocks: defined only in F's own code (below).
template <Floor F> struct BlockWriter;

template <class T, Floor Owner, auto... Start>
class OwnedBlock {
  static inline T object_{Start...};
  friend struct BlockWriter<Owner>;

 public:
  static constexpr const T& read = object_;
};

#define KVR_OWNED_WRITER(F)                                         \
  template <> struct BlockWriter<Floor::F> {                        \
    template <class T, auto... Start> static constexpr T& block() { \
      return OwnedBlock<T, Floor::F, Start...>::object_;            \
    }                                                               \
  };

#ifdef KVR_FLOOR_RUNTIME
KVR_OWNED_WRITER(Runtime)
#endif
#ifdef KVR_FLOOR_MESSAGES
KVR_OWNED_WRITER(Messages)
#endif
#ifdef KVR_FLOOR_MODELDB
KVR_OWNED_WRITER(ModelDb)
#endif
#ifdef KVR_FLOOR_GEOMETRY
KVR_OWNED_WRITER(Geometry)
#endif
#ifdef KVR_FLOOR_COMMAND
KVR_OWNED_WRITER(Command)
#endif
#ifdef KVR_FLOOR_PLOT
KVR_OWNED_WRITER(Plot)
#endif
#ifdef KVR_FLOOR_DBINTERFACE
KVR_OWNED_WRITER(DbInterface)
#endif
#ifdef KVR_FLOOR_MODELQUERY
KVR_OWNED_WRITER(ModelQuery)
#endif

namespace {  // per translation unit: which floors' blocks its code writes

#ifdef KVR_FLOOR_RUNTIME
inline constexpr bool kWritesRuntime = true;
#else
inline constexpr bool kWritesRuntime = false;
#endif
#ifdef KVR_FLOOR_MESSAGES
inline constexpr bool kWritesMessages = true;
#else
inline constexpr bool kWritesMessages = false;
#endif
#ifdef KVR_FLOOR_MODELDB
inline constexpr bool kWritesModelDb = true;
#else
inline constexpr bool kWritesModelDb = false;
#endif
#ifdef KVR_FLOOR_GEOMETRY
inline constexpr bool kWritesGeometry = true;
#else
inline constexpr bool kWritesGeometry = false;
#endif
#ifdef KVR_FLOOR_COMMAND
inline constexpr bool kWritesCommand = true;
#else
inline constexpr bool kWritesCommand = false;
#endif
#ifdef KVR_FLOOR_PLOT
inline constexpr bool kWritesPlot = true;
#else
inline constexpr bool kWritesPlot = false;
#endif
#ifdef KVR_FLOOR_DBINTERFACE
inline constexpr bool kWritesDbInterface = true;
#else
inline constexpr bool kWritesDbInterface = false;
#endif
#ifdef KVR_FLOOR_MODELQUERY
inline constexpr bool kWritesModelQuery = true;
#else
inline constexpr bool kWritesModelQuery = false;
#endif

constexpr bool writes(Floor f) {
  switch (f) {
    case Floor::Runtime: return kWritesRuntime;
    case Floor::Messages: return kWritesMessages;
    case Floor::ModelDb: return kWritesModelDb;
    case Floor::Geometry: return kWritesGeometry;
    case Floor::Command: return kWritesCommand;
    case Floor::Plot: return kWritesPlot;
    case Floor::DbInterface: return kWritesDbInterface;
    case Floor::ModelQuery: return kWritesModelQuery;
  }
  return false;
}

template <bool Writable, class T> struct NameOf { using type = const T&; };
template <class T> struct NameOf<true, T> { using type = T&; };

template <class T, Floor Owner> using OwnedBy = typename NameOf<writes(Owner), T>::type;

// The usual name of a block: T& in its owner's code, const T& in every other floor's.
template <class T, Floor Owner, auto... Start>
constexpr OwnedBy<T, Owner> ownedBlock() {
  if constexpr (writes(Owner)) {
    return BlockWriter<Owner>::template block<T, Start...>();
  } else {
    return OwnedBlock<T, Owner, Start...>::read;
  }
}

template <class T> using OwnedByRuntime = OwnedBy<T, Floor::Runtime>;
template <class T> using OwnedByMessages = OwnedBy<T, Floor::Messages>;
template <class T> using OwnedByModelDb = OwnedBy<T, Floor::ModelDb>;
template <class T> using OwnedByGeometry = OwnedBy<T, Floor::Geometry>;
template <class T> using OwnedByCommand = OwnedBy<T, Floor::Command>;
template <class T> using OwnedByPlot = OwnedBy<T, Floor::Plot>;
template <class T> using OwnedByDbInterface = OwnedBy<T, Floor::DbInterface>;
template <class T> using OwnedByModelQuery = OwnedBy<T, Floor::ModelQuery>;

}  // namespace

#undef KVR_OWNED_WRITER

}  // namespace kvr
