// SPDX-License-Identifier: MIT
// The check of the topology loader (DIPET) that every node an element names is a node of
// the model. Where the model's nodes are already loaded (the coordinates processed before
// the topology), an element that names any other node is refused at the topology's
// processing, with the element and the node named, and the model is kept: only the
// topology dataset is refused, and the host may send it again. Without the check such an
// element would pass and be found only by the display build at the end of the run, which
// must then abandon the whole model.
//
// The test of one node is O(1): a range when the node ids run without a gap (DICNT's
// first and last id), else a bitmap over the ids, or a hash table when the ids are too
// sparse for one, filled by one walk over the stored nodes (dataset 5).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvr {

// The node ids of the model being loaded, as the topology loader tests them.
class ModelNodeIds {
 public:
  // Takes the ids of the nodes loaded for the open model (LDPAGE's slot 2 holds the pages
  // of dataset 5 while they are read). With no node loaded, none is held and every id
  // passes.
  void load(std::span<int32_t> ldpage);

  // The nodes are known: the test means something.
  bool known() const { return kind_ != Kind::None; }
  // ID is a node of the model (always true when the nodes are not known).
  bool has(int32_t id) const;
  // Every id of IDS is a node of the model: one pass over them when the nodes are known
  // by their first and last id alone.
  bool hasAll(std::span<const int32_t> ids) const;
  // Every id from LOW to HIGH is a node of the model, as far as is known without looking
  // each one up (false does not say that one is missing).
  bool holdsEvery(int32_t low, int32_t high) const {
    return kind_ == Kind::None || (kind_ == Kind::Range && low >= first_ && high <= last_);
  }

 private:
  enum class Kind { None, Range, Bits, Hash };
  void fill(const std::vector<int32_t>& ids);

  Kind kind_ = Kind::None;
  int32_t first_ = 0;
  int32_t last_ = 0;
  std::vector<uint64_t> bits_;   // bit (id - first) for Kind::Bits
  std::vector<int32_t> slots_;   // open addressing for Kind::Hash, 0 empty (ids are >= 1)
};

// Tests the N node ids of element IELEM against IDS. A node that is not a node of the
// model refuses the element: the error line KVR_IERR_NODE_NOT_IN_MODEL under "DIPET "
// with IELEM, an information line naming the node, IERR set; answers false.
bool elementNodesInModel(const ModelNodeIds& ids, int32_t ielem, std::span<const int32_t> nodes,
                         int32_t& ierr);

// What the processing does after the topology loader refused with CODE: true when CODE is
// the refusal of an element's nodes, which keeps the model. The unit's flag is raised to 1
// (its dataset is abandoned with dll_dierr level 1) and the topology counts as not
// entered, so that a topology dataset may be sent again.
bool keepModelAfterTopologyRefusal(int32_t code, int32_t k);

}  // namespace kvr
