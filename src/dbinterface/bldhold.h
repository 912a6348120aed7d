// SPDX-License-Identifier: MIT
// The model as the display build holds it while it runs. BLDTOP reads the element
// topology once, in its walk over dataset 6, into flat arrays; BLDNEL lays the
// node-to-element lists out over them and BLDCON fills them; BLDQDR and the face test of
// BLDD4 reach any element and any node's list by index, with no page walk and no record
// copied through the store. DIBLD drops it at its end.
//
// Elements are indexed e = 0, 1, ... in the order of dataset 6: the face test's key of
// element e is e + 1, as the element work arrays of TOPARR number them. A list holds
// element indices; the triple it stands for in dataset 7 is (key, IEATT2, IEATT1) of the
// element.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "platform/memory.h"

namespace kvr {

// An allocator whose resize leaves new elements default-initialised (for words, as they
// were): for the held arrays that a step sizes and then writes whole, so their memory is
// not cleared first. An array of kRunBlockBytes or more lives in the run's memory
// (platform/memory.h): what a step gives back serves the next, and what the streams and
// pages gave back before the build serves its arrays.
inline constexpr std::size_t kRunBlockBytes = std::size_t{256} << 10;

template <class T>
struct ForOverwrite : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = ForOverwrite<U>;
  };
  ForOverwrite() = default;
  template <class U>
  ForOverwrite(const ForOverwrite<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    if (n * sizeof(T) < kRunBlockBytes) return std::allocator<T>::allocate(n);
    void* block = mem::takeRunMemory(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kRunBlockBytes) return std::allocator<T>::deallocate(p, n);
    mem::giveRunMemory(p, n * sizeof(T));
  }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <class T>
using FlatVector = std::vector<T, ForOverwrite<T>>;

struct BuildModel {
  // Per element.
  FlatVector<int32_t> type;
  FlatVector<int32_t> key;      // its key in a list: sequence number, negated for dimension 1
  FlatVector<int32_t> listKey;  // that key as a list answers it (TRIPG1); empty where it is KEY
  FlatVector<int32_t> ieatt1;
  FlatVector<int32_t> ieatt2;
  FlatVector<std::size_t> firstNode{0};  // where its nodes begin in SEQS; one more: the end
  FlatVector<int32_t> seqs;               // the sequence numbers of its nodes (NODSEQ)
  FlatVector<std::size_t> firstFace{0};  // where its face keys begin in FACEKEYS
  FlatVector<int32_t> faceKeys;  // per face the key of the element across (FACNGB of its
                                  // per-face words, set by BLDQDR); one 0 for a line or point
  // A solid with an element across each of six faces: no face of it shows (set by BLDQDR).
  FlatVector<uint8_t> enclosed;

  // Node table records 1..R (count, id, s), as BLDTOP leaves them.
  FlatVector<std::array<int32_t, 3>> nodeTable;
  // R: the table's records, which the steps after BLDNEL read without the table (it goes
  // once BLDNEL has laid the lists out, unless the element pages composed need its ids).
  std::size_t nodeRecords = 0;

  // The list of node s (1..N): capacity c = listFirst[s] - listFirst[s - 1] and entries
  // from listFirst[s - 1], of which listFilled[s - 1] are filled: element indices
  // (listKeys answers their keys). The entries of all lists stay below 2^31.
  FlatVector<uint32_t> listFirst;
  FlatVector<int32_t> listFilled;
  FlatVector<int32_t> listEntries;

  // Where DIPET kept the elements for the pages of dataset 6 composed from them
  // (keptpages.h): their ids and ISYS words beside the type and attributes, SEQS holding
  // each element's node ids in the order of its entry until BLDTOP makes them sequence
  // numbers, and the node ids BLDTOP found no node for (the word of SEQS, the id).
  bool composed = false;
  bool sequences = true;  // SEQS holds sequence numbers
  // ID is empty where the ids are consecutive from FIRSTID; ISYS holds the words up to
  // the last element loaded since the first that is not 0 (none while all are 0).
  FlatVector<int32_t> id;
  int32_t firstId = 0;
  FlatVector<int32_t> isys;
  std::vector<std::pair<std::size_t, int32_t>> missingIds;

  // Gives back every array's memory and forgets the elements, allocating nothing: for the
  // ends of a run and a holding, which may come while memory is short.
  void forget() noexcept {
    forgetArray(type);
    forgetArray(key);
    forgetArray(listKey);
    forgetArray(ieatt1);
    forgetArray(ieatt2);
    forgetArray(firstNode);
    forgetArray(seqs);
    forgetArray(firstFace);
    forgetArray(faceKeys);
    forgetArray(enclosed);
    forgetArray(nodeTable);
    nodeRecords = 0;
    forgetArray(listFirst);
    forgetArray(listFilled);
    forgetArray(listEntries);
    forgetArray(id);
    firstId = 0;
    forgetArray(isys);
    forgetArray(missingIds);
    composed = false;
    sequences = true;
  }
  template <class V>
  static void forgetArray(V& v) noexcept {
    V().swap(v);
  }

  std::size_t elements() const { return type.size(); }
  int32_t idOf(std::size_t e) const {
    return id.empty() ? static_cast<int32_t>(firstId + static_cast<int64_t>(e)) : id[e];
  }
  int32_t isysOf(std::size_t e) const { return e < isys.size() ? isys[e] : 0; }
  // The keys of the elements as the lists answer them.
  const int32_t* listKeys() const { return listKey.empty() ? key.data() : listKey.data(); }
  // The capacity of the list of node S (1..N).
  int32_t listCapacity(int32_t s) const {
    const auto i = static_cast<std::size_t>(s - 1);
    return static_cast<int32_t>(listFirst[i + 1] - listFirst[i]);
  }
  std::span<const int32_t> nodesOf(std::size_t e) const {
    return std::span(seqs).subspan(firstNode[e], firstNode[e + 1] - firstNode[e]);
  }
  bool isEnclosed(std::size_t e) const { return e < enclosed.size() && enclosed[e] != 0; }
  // None for an element BLDQDR did not come to.
  std::span<const int32_t> facesOf(std::size_t e) const {
    if (e + 1 >= firstFace.size()) return {};
    return std::span(faceKeys).subspan(firstFace[e], firstFace[e + 1] - firstFace[e]);
  }
  // The filled entries of the list of node S (1..N).
  std::span<const int32_t> listOf(int32_t s) const {
    const auto i = static_cast<std::size_t>(s - 1);
    return std::span(listEntries).subspan(listFirst[i], static_cast<std::size_t>(listFilled[i]));
  }
};

}  // namespace kvr
