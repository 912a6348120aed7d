// SPDX-License-Identifier: MIT
// DIPNC and DIPET: the nodal coordinate and element topology loaders.

#include "dbinterface/dipnc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "dbinterface/bldhold.h"
#include "dbinterface/diblocks.h"
#include "dbinterface/direcs.h"
#include "dbinterface/keptpages.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/ldsearch.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/own/tmpstream.h"
#include "dbinterface/streamview.h"
#include "dbinterface/topcheck.h"
#include "dbinterface/topent.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbpage.h"
#include "modeldb/elnord.h"
#include "modeldb/elttab.h"
#include "modeldb/heldpages.h"

namespace kvr {
namespace {

constexpr std::string_view kNodeLoader = "DIPNC";
constexpr std::string_view kElementLoader = "DIPET";

// Locations of the 299 reports.
constexpr int32_t kNodeIdBelowOne = 54;
constexpr int32_t kNodeIdNotAscending = 60;
constexpr int32_t kNoNode = 500;
constexpr int32_t kTypeNotLoadable = 320;
constexpr int32_t kElementNodeBelowOne = 360;
constexpr int32_t kNoElement = 550;

constexpr int32_t kElementHeaderWords = 7;
constexpr int32_t kPointDimension = 4;

}  // namespace

void DIPNC(std::span<int32_t> ldpage, std::span<int32_t> ldscr, int32_t& ierr) {
  ierr = 0;
  const int32_t w = loaderWordsPerReal();
  const int32_t recordWords = 3 + 3 * w;  // tag, id, x, y, z, ISYS
  const int32_t entryWords = DBLEVL.nodeEntryWords;
  std::array<int32_t, 3 + 3 * kMaxWordsPerReal> r{};
  const std::span<int32_t> record(r.data(), static_cast<std::size_t>(recordWords));
  LoaderPages pages(ldpage, ldscr, kNodeDataset);
  // The nodes kept, the pages composed from them when wanted (keptpages.h); else each page
  // built where the run holds it.
  const bool kept = keepNodesForPages(w, gDictl.nodeCount);
  if (kept) {
    pages.layOutOnly(nodePageLaidOut, composeNodePage);
  } else {
    pages.composeInPlace();
  }

  int32_t count = 0;
  int32_t previous = 0;
  TmpChannel& channel = gTmpBuf.channel(gDistat.currentUnit);
  for (;;) {
    // The record in place where it stands whole in the stream record read, else read.
    const int32_t* rec = r.data();
    const UnreadWords u = unreadWords(channel);
    if (u.left >= recordWords && u.at[0] != kTagEnd) {
      rec = u.at;
      markRead(channel, recordWords);
    } else {
      if (!readLoaderRecord(record, ierr)) return;
      if (r[0] == kTagEnd) break;
    }
    const int32_t id = rec[1];
    if (id < 1) return reportNotDetected(ierr, kNodeLoader, kNodeIdBelowOne);
    if (count > 0) {
      if (id <= previous) return reportNotDetected(ierr, kNodeLoader, kNodeIdNotAscending);
      if (int64_t{id} != int64_t{previous} + 1) gDicnt.firstNodeId = -1;
    }
    for (int32_t c = 0; c < 3; ++c) {
      const float v = std::bit_cast<float>(rec[2 + c * w]);
      float& low = gDicnt.minimum[static_cast<std::size_t>(c)];
      float& high = gDicnt.maximum[static_cast<std::size_t>(c)];
      if (count == 0) {
        low = v;
        high = v;
      } else if (v < low) {
        low = v;
      } else if (v > high) {
        high = v;
      }
    }
    if (count == 0) gDicnt.firstNodeId = id;

    if (pages.pageSize() - pages.lastUsed() - entryWords < 0) pages.startNewPage();
    ++count;
    const int32_t q = pages.store(entryWords);
    const int32_t isys = rec[recordWords - 1];
    const std::span<const int32_t> coords(rec + 2, static_cast<std::size_t>(3 * w));
    if (kept) {
      keepNode(id, isys, coords);
    } else {
      writeNodeEntry(&pages.word(q), {id, count, isys}, coords);
    }
    previous = id;
  }

  pages.finish();
  // Consecutive ids are kept as the first.
  if (kept && count > 0) keptNodesLoaded(gDicnt.firstNodeId);
  if (count == 0) return reportNotDetected(ierr, kNodeLoader, kNoNode);
  gDicnt.coordinatesLoaded = 1;
  gDicnt.nodeCount = count;
  gDicnt.nodeCountCopy = count;
  gDicnt.lastNodeId = previous;
  pages.record();
}

void DIPET(std::span<int32_t> ldpage, std::span<int32_t> ldscr, int32_t& ierr) {
  ierr = 0;
  gDicnt.oneDimensional = 0;
  gDicnt.twoDimensional = 0;
  gDicnt.threeDimensional = 0;
  gDicnt.largestNodeCount = 0;
  gDicnt.highestElementId = 0;
  // The nodes an element may name, where they are loaded already (topcheck.h).
  ModelNodeIds modelNodes;
  modelNodes.load(ldpage);
  LoaderPages pages(ldpage, ldscr, kElementDataset);
  // The elements kept in the road's model, the pages composed from it when wanted
  // (keptpages.h); else each page built where the run holds it.
  BuildModel& kept = roadModel();
  const bool keep = keepElementsForPages(gDictl.elementCount);
  if (keep) {
    pages.layOutOnly(elementPageLaidOut, composeElementPage);
  } else {
    pages.composeInPlace();
  }

  std::array<int32_t, kElementHeaderWords> h{};
  std::array<int32_t, kMaxElementNodes> nodes{};
  std::array<int32_t, kMaxElementNodes> order{};
  // Of the element type remembered: for each node stored, the word of the entry it goes to
  // (from 0) and the position in the host's list it comes from.
  std::array<int32_t, kMaxElementNodes> toWord{};
  std::array<int32_t, kMaxElementNodes> fromNode{};
  int32_t moves = 0;
  int32_t remembered = -9999;
  int32_t n = 0;
  int32_t length = 0;
  int32_t corners = 0;
  int32_t count = 0;
  int32_t previous = 0;
  // The type remembered stores node m of the host's list at word toWord[0] + m * stride.
  bool inOrder = false;
  int32_t stride = 0;
  // The type remembered has passed the checks of a type: they depend on the type alone.
  bool typeKnown = false;
  int32_t dimension = 0;
  TmpChannel& channel = gTmpBuf.channel(gDistat.currentUnit);
  for (;;) {
    // The element's record and its node ids in place where both stand whole in the stream
    // record read and its type is the one remembered; else read and the type checked.
    const int32_t* rec = h.data();
    const int32_t* idWords = nodes.data();
    const UnreadWords u = unreadWords(channel);
    if (typeKnown && u.left >= kElementHeaderWords && u.at[0] != kTagEnd &&
        u.at[2] == remembered && u.left - kElementHeaderWords >= n) {
      rec = u.at;
      idWords = u.at + kElementHeaderWords;
      markRead(channel, kElementHeaderWords + n);
    } else {
      if (!readLoaderRecord(h, ierr)) return;
      if (h[0] == kTagEnd) break;
      const int32_t type = h[2];
      dimension = ELTDIM(ElementType{type});
      // A type with more nodes than the node list holds would be read short and cut the
      // stream out of step: it is refused as a type that cannot be loaded.
      if (dimension == 0 || dimension == kPointDimension || ELNCNT(ElementType{type}) > kMaxElementNodes) {
        return reportNotDetected(ierr, kElementLoader, kTypeNotLoadable);
      }
      if (type != remembered || !typeKnown) {
        ELNORD(1, ElementType{type}, order);
        n = ELNCNT(ElementType{type});
        length = RECCLS(ElementType{type});
        corners = ELTCOR(ElementType{type});
        remembered = type;
        typeKnown = true;
        moves = 0;
        for (int32_t k = 1; k <= n; ++k) {
          const int32_t from = order[static_cast<std::size_t>(k - 1)];
          if (from < 1 || from > n) continue;
          toWord[static_cast<std::size_t>(moves)] = topologyNodeWord(k) - 1;
          fromNode[static_cast<std::size_t>(moves)] = from - 1;
          ++moves;
        }
        // Most types store every node in the host's order, one entry word apart.
        stride = moves >= 2 ? toWord[1] - toWord[0] : 0;
        inOrder = moves == n && moves >= 2 && stride > 0;
        for (int32_t m = 0; m < moves && inOrder; ++m) {
          const auto j = static_cast<std::size_t>(m);
          inOrder = fromNode[j] == m && toWord[j] == toWord[0] + m * stride;
        }
      }
      if (!readLoaderRecord(std::span<int32_t>(nodes.data(), static_cast<std::size_t>(n)), ierr)) {
        return;
      }
    }
    const int32_t id = rec[1];
    const int32_t type = rec[2];
    const std::span<const int32_t> ids(idWords, static_cast<std::size_t>(n));
    // The least and the greatest node answer both checks of most elements.
    int32_t low = 1;
    int32_t high = 1;
    if (!ids.empty()) {
      const auto [least, greatest] = std::minmax_element(ids.begin(), ids.end());
      low = *least;
      high = *greatest;
    }
    if (low < 1) return reportNotDetected(ierr, kElementLoader, kElementNodeBelowOne);
    if (!modelNodes.holdsEvery(low, high) && !elementNodesInModel(modelNodes, id, ids, ierr)) {
      return;
    }

    if (count == 0) {
      gDicnt.highestElementId = id;
      gDicnt.firstElementId = id;
    } else {
      gDicnt.highestElementId = std::max(gDicnt.highestElementId, id);
      if (int64_t{id} != int64_t{previous} + 1) gDicnt.firstElementId = -1;
    }
    if (dimension == 1) gDicnt.oneDimensional = 1;
    if (dimension == 2) gDicnt.twoDimensional = 1;
    if (dimension == 3) gDicnt.threeDimensional = 1;
    gDicnt.largestNodeCount = std::max(gDicnt.largestNodeCount, n);

    if (pages.pageSize() - length - pages.lastUsed() < 0) pages.startNewPage();
    ++count;
    const int32_t q = pages.store(length);
    if (keep) {
      keepElement(id, type, rec[3], rec[4], rec[5]);
      // The node ids in the order of the entry: node k of the entry is the host's node
      // ORDER[k - 1], none where that is no node of the type.
      for (int32_t k = 1; k <= n; ++k) {
        const int32_t from = order[static_cast<std::size_t>(k - 1)];
        kept.seqs.push_back(from >= 1 && from <= n ? idWords[from - 1] : 0);
      }
      kept.firstNode.push_back(kept.seqs.size());
      previous = id;
      continue;
    }
    int32_t* entry = &pages.word(q);
    writeElementEntry(entry, length, {id, count, type, rec[3], rec[4], rec[5], corners});
    if (inOrder) {
      int32_t* to = entry + toWord[0];
      for (const int32_t* from = idWords; from != idWords + n; ++from, to += stride) *to = *from;
    } else {
      for (int32_t m = 0; m < moves; ++m) {
        entry[toWord[static_cast<std::size_t>(m)]] = idWords[fromNode[static_cast<std::size_t>(m)]];
      }
    }
    previous = id;
  }

  pages.finish();
  if (count == 0) return reportNotDetected(ierr, kElementLoader, kNoElement);
  if (keep) keptElementsLoaded(gDicnt.firstElementId);
  gDicnt.topologyLoaded = 1;
  gDicnt.elementCount = count;
  gDicnt.elementCountCopy = count;
  pages.record();
}

}  // namespace kvr
