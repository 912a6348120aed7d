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
// code, meets a const WrittenOnlyByModelDb<T> (below) and is refused, the message naming
// the owner wherever the write meets the block's type; one that reaches for the object or
// the writer is refused naming the owner ("OwnedBlock<..., Floor::ModelDb>::object_"
// private, "BlockWriter<Floor::ModelDb>" undefined). Other floors change a block only
// through the writer routines that its owner declares beside it and defines in its own
// code, and a writer with one rightful caller only with that caller's FloorKey.
//
// A block's header declares its name:
//   static constexpr OwnedByModelDb<ModCnt> MODCNT = ownedBlock<ModCnt, Floor::ModelDb>();
// (A third argument, the block's start value, tells apart two blocks of one type.)
//
// OwnedBlock, WrittenOnlyBy..., BlockWriter and FloorKey are the same classes in every
// translation unit; what differs per floor is whether BlockWriter<F> and FloorKey<F> are
// defined, and the usual names and ownedBlock, which have internal linkage.
#pragma once

#include <type_traits>

namespace kvr {

enum class Floor { Runtime, Messages, ModelDb, Geometry, Command, Plot, DbInterface, ModelQuery };

// The writer of floor F's blocks: defined only in F's own code (below).
template <Floor F> struct BlockWriter;

// A key that only floor F's code can make: complete only there (below). A writer routine
// that one floor alone may call takes it first, by reference,
//   void setModelPageFactors(const FloorKey<Floor::ModelQuery>&, int32_t, int32_t);
// and is called as setModelPageFactors(FloorKey<Floor::ModelQuery>{}, 1, 1). Called from
// any other floor, the key is an incomplete type, and the compiler's refusal names the
// floor whose call it is.
template <Floor F> struct FloorKey;

// A block's object: the block itself, under a type whose name says which floor writes it.
// Other floors see it as a const WrittenOnlyByModelDb<T> (and so on), so a compiler that
// refuses a write from another floor names the owner: "passing 'const
// WrittenOnlyByModelDb<EltTab>' as 'this' argument", "assignment of read-only location
// 'MODCNT.WrittenOnlyByModelDb<ModCnt>::...'", and an assignment of the whole block fails
// the assertion below. A block of one word is read as the word and never assigned.
// (Where the write meets only the const type of a member, a member's member or a word an
// accessor answers, the compilers name what they refuse, not the block.)
// What an assignment of a whole block from another floor meets (instantiated only then).
template <class U>
void refusedBlockAssignment() {
  static_assert(sizeof(U) == 0,
                "a block is written only by its owner's code (the floor in WrittenOnlyBy...'s "
                "name): other floors call the writer routines declared beside the block");
}

#define KVR_WRITTEN_ONLY_BY(F)                                                              \
  template <class T>                                                                         \
  struct WrittenOnlyBy##F : T {                                                              \
    template <class U = T>                                                                   \
    void operator=(const U&) const {                                                         \
      refusedBlockAssignment<U>();                                                           \
    }                                                                                        \
  };                                                                                         \
  template <class T>                                                                         \
    requires(!std::is_class_v<T>)                                                            \
  struct WrittenOnlyBy##F<T> {                                                               \
    T value;                                                                                 \
    constexpr operator const T&() const { return value; }                                    \
    template <class U = T>                                                                   \
    void operator=(const U&) const {                                                         \
      refusedBlockAssignment<U>();                                                           \
    }                                                                                        \
  };                                                                                         \
  template <class T> struct ObjectOf<Floor::F, T> { using type = WrittenOnlyBy##F<T>; };

template <Floor F, class T> struct ObjectOf;
KVR_WRITTEN_ONLY_BY(Runtime)
KVR_WRITTEN_ONLY_BY(Messages)
KVR_WRITTEN_ONLY_BY(ModelDb)
KVR_WRITTEN_ONLY_BY(Geometry)
KVR_WRITTEN_ONLY_BY(Command)
KVR_WRITTEN_ONLY_BY(Plot)
KVR_WRITTEN_ONLY_BY(DbInterface)
KVR_WRITTEN_ONLY_BY(ModelQuery)
#undef KVR_WRITTEN_ONLY_BY

template <Floor F, class T> using WrittenOnlyBy = typename ObjectOf<F, T>::type;

template <class T, Floor Owner, auto... Start>
class OwnedBlock {
  static inline WrittenOnlyBy<Owner, T> object_{Start...};
  friend struct BlockWriter<Owner>;

 public:
  static constexpr const WrittenOnlyBy<Owner, T>& read = object_;
};

#define KVR_OWNED_WRITER(F)                                         \
  template <> struct BlockWriter<Floor::F> {                        \
    template <class T, auto... Start> static constexpr T& block() { \
      auto& object = OwnedBlock<T, Floor::F, Start...>::object_;    \
      if constexpr (std::is_class_v<T>) {                                \
        return object;                                              \
      } else {                                                      \
        return object.value;                                        \
      }                                                             \
    }                                                               \
  };                                                                \
  template <> struct FloorKey<Floor::F> {};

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

template <bool Writable, class T, Floor Owner> struct NameOf {
  using type = const WrittenOnlyBy<Owner, T>&;
};
template <class T, Floor Owner> struct NameOf<true, T, Owner> { using type = T&; };

template <class T, Floor Owner> using OwnedBy = typename NameOf<writes(Owner), T, Owner>::type;

// The usual name of a member of a block (DBPARM, DBFMT): T& in the owner's code, const T&
// elsewhere.
template <class T, Floor Owner>
using OwnedPartOf = std::conditional_t<writes(Owner), T&, const T&>;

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
