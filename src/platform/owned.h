// SPDX-License-Identifier: MIT
// The blocks that one floor owns, and the names by which every floor reaches them.
//
// A block's object is the private member of an OwnedBlock<T, Owner>: no code names the
// object itself. Every floor reaches it by the block's usual name, a constant with
// internal linkage (the same code as the object's own name). Each floor's library is
// compiled with its own KVR_FLOOR_<NAME> (src/CMakeLists.txt; the test programs with all
// of them, for their fixtures), and only under its own name is the floor's
// BlockWriter<Floor::...>, the friend of its blocks, defined. So the usual name is T& in
// the owner's code and, in every other floor's, the block's view SeenOutside<T, Owner>:
// what the owner lists there of the block for other floors to read, each word read as its
// value (a copy, never the block's memory), and nothing else. A write from another floor,
// by the usual name, by a pointer or reference taken from a member, by a library routine
// handed one (std::exchange, std::fill), by a member of a value an accessor answers, by a
// const_cast or by an inline helper compiled into that floor's code, is refused by the
// compiler with the owner's floor named: a member the view does not list is "no member
// named ... in SeenOutside<..., Floor::ModelDb>", a pointer or reference is of the view's
// type, and a write meets refusedWrite<Floor::ModelDb, ...>'s assertion. One that reaches
// for the object or the writer is refused naming the owner ("OwnedBlock<...,
// Floor::ModelDb>::object_" private, "BlockWriter<Floor::ModelDb>" undefined). Other
// floors change a block only through the writer routines that its owner declares beside
// it and defines in its own code, and a writer with one rightful caller only with that
// caller's FloorKey.
//
// A block's header declares its view, if other floors read it, and its name:
//   template <> struct SeenOutside<DbLevl, Floor::ModelDb> : BlockReads<DbLevl, Floor::ModelDb> {
//     KVR_SEEN(dataPageSize);
//     Seen<int32_t, Floor::ModelDb> heldPage(int32_t s) const { return seen(block().heldPage(s)); }
//   };
//   static constexpr UsualName<DbLevl, Floor::ModelDb> DBLEVL = usualName<DbLevl, Floor::ModelDb>();
// (A third argument, the block's start value, tells apart two blocks of one type.)
//
// OwnedBlock, the views, BlockWriter and FloorKey are the same classes in every
// translation unit; what differs per floor is whether BlockWriter<F> and FloorKey<F> are
// defined, and the usual names, which have internal linkage.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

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

template <class T, Floor Owner, auto... Start> struct BlockReads;

// A block's object.
template <class T, Floor Owner, auto... Start>
class OwnedBlock {
  static inline T object_{Start...};
  friend struct BlockWriter<Owner>;
  friend struct BlockReads<T, Owner, Start...>;
};

// What the compiler meets where another floor writes a block of floor Owner (instantiated
// only then): the assertion's requirement names the owner.
template <Floor Owner, class U> inline constexpr bool kWrittenByOwnerOnly = false;
template <Floor Owner, class U>
auto refusedWrite() {
  static_assert(kWrittenByOwnerOnly<Owner, U>,
                "a block is written only by its owner's code (the floor named with it): "
                "other floors call the writer routines declared beside the block");
}

// The writes a read-only name refuses, each by the assertion above, and the taking of its
// address. Each deduces its type, so that the compilers instantiate it where it is used
// and their notes lead back to that line, through a library routine too (std::exchange).
// (Used inside the classes below; OWNER is the owning floor.)
#define KVR_REFUSED_WRITES(OWNER)                                                          \
  template <class U = int> auto operator=(const U&) const { return refusedWrite<OWNER, U>(); }   \
  template <class U> auto operator+=(const U&) const { return refusedWrite<OWNER, U>(); }        \
  template <class U> auto operator-=(const U&) const { return refusedWrite<OWNER, U>(); }        \
  template <class U> auto operator*=(const U&) const { return refusedWrite<OWNER, U>(); }        \
  template <class U> auto operator/=(const U&) const { return refusedWrite<OWNER, U>(); }        \
  template <class U> auto operator%=(const U&) const { return refusedWrite<OWNER, U>(); }        \
  template <class U> auto operator&=(const U&) const { return refusedWrite<OWNER, U>(); }        \
  template <class U> auto operator|=(const U&) const { return refusedWrite<OWNER, U>(); }        \
  template <class U> auto operator^=(const U&) const { return refusedWrite<OWNER, U>(); }        \
  template <class U> auto operator<<=(const U&) const { return refusedWrite<OWNER, U>(); }       \
  template <class U> auto operator>>=(const U&) const { return refusedWrite<OWNER, U>(); }       \
  template <class U = int> auto operator++() const { return refusedWrite<OWNER, U>(); }          \
  template <class U = int> auto operator--() const { return refusedWrite<OWNER, U>(); }          \
  template <class U = int> auto operator++(int) const { return refusedWrite<OWNER, U>(); }       \
  template <class U = int> auto operator--(int) const { return refusedWrite<OWNER, U>(); } \
  template <class U = int> auto operator&() const { return refusedWrite<OWNER, U>(); }

// What other floors see of a block of floor Owner whose words are T: nothing, unless the
// block's header specialises this view (deriving from BlockReads below) with what they
// read. So another floor's code that names a block meets SeenOutside<T, Floor::...>: a
// member it does not list is "no member named ... in SeenOutside<..., Floor::ModelDb>", a
// pointer or reference taken from it is of that type, and a write is refused by the
// assertion above. A block of one word that other floors read is read as its value.
template <class T, Floor Owner, auto... Start> struct SeenOutside {
  KVR_REFUSED_WRITES(Owner)
};
template <class T, Floor Owner, auto... Start>
  requires(!std::is_class_v<T>)
struct SeenOutside<T, Owner, Start...>;

// A value read from a block of floor Owner by another floor: a copy, never the block's
// memory, converted to V where it is used.
template <class V, Floor Owner> class Seen {
 public:
  explicit constexpr Seen(const V& value) : value_(value) {}
  constexpr operator V() const { return value_; }
  KVR_REFUSED_WRITES(Owner)

 private:
  V value_;
};

// A word of an array member that other floors read (From: the member's SeenMember, whose
// name says the owner): a copy, as Seen.
template <class From> class SeenElement {
  using E = typename From::Element;

 public:
  explicit constexpr SeenElement(const E& value) : value_(value) {}
  constexpr operator E() const { return value_; }
  KVR_REFUSED_WRITES(From::kOwner)

 private:
  E value_;
};

template <class M> struct ArrayElement { using type = void; };
template <class E, std::size_t N> struct ArrayElement<std::array<E, N>> {
  using type = E;
  static constexpr std::size_t kSize = N;
};
template <class E, std::size_t N> struct ArrayElement<E[N]> {
  using type = E;
  static constexpr std::size_t kSize = N;
};

// A member of a block that other floors read (View: the block's SeenOutside; Member: the
// member's pointer): a word read as its value; an array read word by word, or copied whole
// into the caller's array.
template <class View, auto Member> class SeenMember {
  using M = std::remove_cvref_t<decltype(View::block().*Member)>;
  using E = typename ArrayElement<M>::type;

 public:
  using Element = E;
  static constexpr Floor kOwner = View::kOwner;

  constexpr operator M() const
    requires(std::is_void_v<E>)
  {
    return View::block().*Member;
  }
  constexpr SeenElement<SeenMember> operator[](std::size_t k) const
    requires(!std::is_void_v<E>)
  {
    return SeenElement<SeenMember>((View::block().*Member)[k]);
  }
  static constexpr std::size_t size()
    requires(!std::is_void_v<E>)
  {
    return ArrayElement<M>::kSize;
  }
  // The first OUT.size() words (at most all) copied into OUT.
  template <class Out>
    requires(!std::is_void_v<E>)
  constexpr void copyTo(Out& out) const {
    const auto& words = View::block().*Member;
    const std::size_t n = std::size(out) < size() ? std::size(out) : size();
    for (std::size_t k = 0; k < n; ++k) out[k] = words[k];
  }
  KVR_REFUSED_WRITES(View::kOwner)
};

// The base of a block's view: how the view reads the block. In the view:
//   KVR_SEEN(member);                                  a member, read as above
//   Seen<int32_t, Floor::ModelDb> heldPage(int32_t s) const { return seen(block().heldPage(s)); }
template <class T, Floor Owner, auto... Start> struct BlockReads {
  static constexpr Floor kOwner = Owner;
  using Block = T;
  KVR_REFUSED_WRITES(Owner)

 protected:
  template <class, auto> friend class SeenMember;
  template <class, class, auto> friend struct PartReads;
  static constexpr const T& block() { return OwnedBlock<T, Owner, Start...>::object_; }
  template <class V> static constexpr Seen<V, Owner> seen(const V& value) {
    return Seen<V, Owner>(value);
  }
};
// (The view is named by its own class name, as its specialisation spells it: so the
// compilers print its owner by name, not by number.)
#define KVR_SEEN(member) [[no_unique_address]] ::kvr::SeenMember<SeenOutside, &Block::member> member

// The base of the view of a part of a block that other floors read (Self: the part's view,
// itself a SeenOutside so that its name says the owner, tagged where one type is two parts;
// Outer: the view of what holds the part; Member: the part's pointer), as IOUNIT.dbparm.
// The part's view reads the outer view, which holds it as a member: so it is a template
// over an empty tag, and its base depends on it through Self, so that both are made only
// where the outer view, complete by then, holds it:
//   template <> struct SeenOutside<IoUnit, Floor::Runtime>;
//   template <auto... None>
//     requires(sizeof...(None) == 0)
//   struct SeenOutside<DbParm, Floor::Runtime, None...>
//       : PartReads<SeenOutside<DbParm, Floor::Runtime, None...>,
//                   SeenOutside<IoUnit, Floor::Runtime>, &IoUnit::dbparm> {
//     using Block = DbParm;
//     KVR_SEEN(pageFactor1);
//   };
// and in the outer view: [[no_unique_address]] SeenOutside<DbParm, Floor::Runtime> dbparm;
template <class Self, class Outer, auto Member> struct PartReads {
  static constexpr Floor kOwner = Outer::kOwner;
  using Block = std::remove_cvref_t<decltype(Outer::block().*Member)>;
  KVR_REFUSED_WRITES(kOwner)

 protected:
  template <class, auto> friend class SeenMember;
  template <class, class, auto> friend struct PartReads;
  static constexpr const Block& block() { return Outer::block().*Member; }
  template <class V> static constexpr Seen<V, kOwner> seen(const V& value) {
    return Seen<V, kOwner>(value);
  }
};

// A block of one word that other floors read.
template <class T, Floor Owner, auto... Start>
  requires(!std::is_class_v<T>)
struct SeenOutside<T, Owner, Start...> : BlockReads<T, Owner, Start...> {
  constexpr operator T() const { return BlockReads<T, Owner, Start...>::block(); }
};

#define KVR_OWNED_WRITER(F)                                         \
  template <> struct BlockWriter<Floor::F> {                        \
    template <class T, auto... Start> static constexpr T& block() { \
      return OwnedBlock<T, Floor::F, Start...>::object_;            \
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

// The usual name of a block: T& in its owner's code, its view (above) in every other
// floor's. A block's header declares it as
//   static constexpr UsualName<DbLevl, Floor::ModelDb> DBLEVL = usualName<DbLevl, Floor::ModelDb>();
template <class T, Floor Owner, auto... Start>
using UsualName = std::conditional_t<writes(Owner), T&, const SeenOutside<T, Owner, Start...>>;
template <class T, Floor Owner, auto... Start>
constexpr UsualName<T, Owner, Start...> usualName() {
  if constexpr (writes(Owner)) {
    return BlockWriter<Owner>::template block<T, Start...>();
  } else {
    return SeenOutside<T, Owner, Start...>{};
  }
}

// The usual name of a part of a block that has a name of its own (DBPARM: IOUNIT.dbparm):
// the part in its owner's code, the part's view (PartReads above, or a SeenMember for a
// word) in every other floor's. Declared as
//   static constexpr UsualPart<SeenOutside<DbParm, Floor::Runtime>, IoUnit, Floor::Runtime,
//                              &IoUnit::dbparm> DBPARM = usualPart<...same...>();
template <class PartView, class T, Floor Owner, auto Member>
using UsualPart = std::conditional_t<writes(Owner),
                                     std::remove_reference_t<decltype(std::declval<T&>().*Member)>&,
                                     const PartView>;
template <class PartView, class T, Floor Owner, auto Member>
constexpr UsualPart<PartView, T, Owner, Member> usualPart() {
  if constexpr (writes(Owner)) {
    return BlockWriter<Owner>::template block<T>().*Member;
  } else {
    return PartView{};
  }
}

}  // namespace

#undef KVR_OWNED_WRITER

}  // namespace kvr
