// SPDX-License-Identifier: MIT
// UFACG2, the face search over sets and entities, and NODORD.
#include "modelquery/facsrch.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <span>
#include <unordered_set>
#include <vector>

#include "modeldb/elnord.h"
#include "modeldb/entrec.h"
#include "modeldb/linrec.h"
#include "modeldb/loctop.h"
#include "modeldb/modcnt.h"
#include "modeldb/qrystat.h"
#include "modeldb/setrec.h"
#include "modeldb/srflin.h"
#include "modelquery/adjqry.h"
#include "modelquery/elfaces.h"
#include "modeldb/facsel.h"
#include "modelquery/nodeelem.h"
#include "modelquery/qrydata.h"
#include "modelquery/queries.h"
#include "modelquery/setlst.h"
#include "modelquery/setqry.h"

namespace kvr {
namespace {

// UFACG2's own status beside those every query shares (qrystat.h).
constexpr int32_t kNoCarrier = KVR_UFACG2_NO_ELEMENT;
constexpr int32_t kKindPoint = 1;
constexpr int32_t kKindLine = 2;
constexpr int32_t kKindSurface = 3;
constexpr int32_t kKindBody = 4;
constexpr int32_t kKindSet = 7;
constexpr int32_t kEdgeWalk = 1;
constexpr int32_t kFaceNodesCleared = 9;
constexpr int32_t kPointNodeWord = 6;
constexpr int32_t kBodyTypeWord = 8;

int32_t countOf(int32_t kind) {
  switch (kind) {
    case kKindPoint: return MODCNT.word(kCntPoints);
    case kKindLine: return MODCNT.word(kCntLines);
    case kKindSurface: return MODCNT.word(kCntSurfaces);
    case kKindBody: return MODCNT.word(kCntBodies);
    default: return 0;
  }
}

bool held(int32_t kind, int32_t id) {
  switch (kind) {
    case kKindPoint: return entityHeld(kArrPoints, kPointWords, id, MODCNT.word(kCntPoints));
    case kKindLine: return entityHeld(kArrLines, kLineWords, id, MODCNT.word(kCntLines));
    case kKindSurface: return entityHeld(kArrSurfaces, kSurfaceWords, id, MODCNT.word(kCntSurfaces));
    case kKindBody: return entityHeld(kArrBodies, kBodyWords, id, MODCNT.word(kCntBodies));
    default: return false;
  }
}

// The element range of entity ID of KIND (0, 0 for one the store does not hold).
void elementRange(int32_t kind, int32_t id, int32_t& first, int32_t& last) {
  first = last = 0;
  if (!held(kind, id)) return;
  int32_t word = 0;
  switch (kind) {
    case kKindPoint: PNTELM(id, first, last, word); break;
    case kKindLine: ELRNGL(id, first, last, word); break;
    case kKindSurface: ELRNGS(id, first, last, word); break;
    case kKindBody: ELRNGB(id, first, last, word); break;
    default: break;
  }
}

struct Element {
  std::array<int32_t, kElementNodes> nodes{};
  int32_t count = 0;
  ShapeCode shape{};
};

bool readElement(int32_t e, Element& el) {
  int32_t stat = 0;
  int32_t shape = 0;
  ELCONN(e, el.nodes, el.count, shape, stat);
  el.shape = ShapeCode{shape};
  return stat == 0 && el.count >= 1 && el.count <= kElementNodes;
}

// How the elements of the carrier are listed.
enum class Case { kNone, kPointElement, kLineEnds, kLineElements, kSurfaceElements,
                  kSurfaceEdges, kBodyEdges, kBodyFaces };

Case caseOf(int32_t kind, int32_t carrier) {
  if (kind == kKindLine && carrier == kKindLine) return Case::kLineElements;
  if (kind == kKindLine && carrier == kKindSurface) return Case::kSurfaceEdges;
  if (kind == kKindLine && carrier == kKindBody) return Case::kBodyEdges;
  if (kind == kKindSurface && carrier == kKindSurface) return Case::kSurfaceElements;
  if (kind == kKindSurface && carrier == kKindBody) return Case::kBodyFaces;
  if (kind == kKindPoint && carrier == kKindPoint) return Case::kPointElement;
  if (kind == kKindPoint && carrier == kKindLine) return Case::kLineEnds;
  return Case::kNone;
}

// The candidates of one kind: a set's members of that kind, or every number of the kind.
struct Candidates {
  bool fromSet = false;
  std::vector<int32_t> lines, surfaces, bodies;

  std::vector<int32_t> of(int32_t kind) const {
    if (fromSet) return kind == kKindLine ? lines : kind == kKindSurface ? surfaces : bodies;
    // The walk ends at the first number the store does not hold: a count from a damaged
    // file would otherwise make it run for every number up to that count.
    std::vector<int32_t> all;
    for (int32_t id = 1; held(kind, id); ++id) all.push_back(id);
    return all;
  }
};

// The search of the carrier of entity NUMBER of KIND among the candidates; the first hit
// ends it. True with CARRIER and ID set when one is found.
bool search(int32_t kind, int32_t number, const Candidates& c, int32_t& carrier, int32_t& id) {
  if (kind == kKindPoint) {
    for (const int32_t l : c.of(kKindLine)) {
      if (!held(kKindLine, l) || LNG07B(l) == kCompositeLine || LNG08(l) <= 0) continue;
      if (std::abs(LNG02(l)) == number || LNG03(l) == number) {
        carrier = kKindLine;
        id = l;
        return true;
      }
    }
    return false;
  }
  if (kind == kKindLine) {
    for (const int32_t s : c.of(kKindSurface)) {
      if (!held(kKindSurface, s)) continue;
      std::array<int32_t, kSurfaceWords> rec{};
      RECIO(RecordIo::Read, kArrSurfaces, s, rec);
      const int32_t type = rec[5] / 100 % 100;
      if (type < 1 || type > 8 || lineWaysOnSurface(number, s) <= 0) continue;
      carrier = kKindSurface;
      id = s;
      return true;
    }
    for (const int32_t b : c.of(kKindBody)) {
      for (const int32_t s : surfacesOfBody(b)) {
        if (lineWaysOnSurface(number, s) > 0) {
          carrier = kKindBody;
          id = b;
          return true;
        }
      }
    }
    return false;
  }
  for (const int32_t b : c.of(kKindBody)) {
    const std::vector<int32_t> s = surfacesOfBody(b);
    if (std::find(s.begin(), s.end(), number) != s.end()) {
      carrier = kKindBody;
      id = b;
      return true;
    }
  }
  return false;
}

// The nodes of an entity's list, for the test of the elements of a carrier: a flag per
// node number from the lowest to the highest of the list among 1..the highest node, so
// that the flags cost the list's span, not the model; a set for any other number.
class NodeFlags {
 public:
  explicit NodeFlags(std::span<const int32_t> list) {
    const int32_t highest = highestNode();
    int32_t low = 0, high = -1;
    for (const int32_t n : list) {
      if (n < 1 || n > highest) continue;
      low = high < low ? n : std::min(low, n);
      high = std::max(high, n);
    }
    base_ = low;
    flags_.assign(high >= low ? static_cast<size_t>(high - low) + 1 : 0, 0);
    for (const int32_t n : list) {
      if (inFlags(n)) {
        flags_[static_cast<size_t>(n - base_)] = 1;
      } else {
        others_.insert(n);
      }
    }
  }
  bool contains(int32_t n) const {
    if (inFlags(n)) return flags_[static_cast<size_t>(n - base_)] != 0;
    return others_.contains(n);
  }

 private:
  bool inFlags(int32_t n) const {
    return n >= base_ && int64_t{n} - base_ < static_cast<int64_t>(flags_.size());
  }
  int32_t base_ = 0;
  std::vector<uint8_t> flags_;
  std::unordered_set<int32_t> others_;
};

// The corner positions of a solid of SHAPE among N nodes, by the order and corner rules of
// the face extraction (FACES: the face rule, which sets aside the centres of HE27).
bool solidCorner(ShapeCode shape, int32_t p, bool faces) {
  const SolidClass c = solidClassOf(shape);
  if (interfaceShape(shape) && c.order == 1) return p % 2 != 0 || (shape == kShapeIS84 && p > 8);
  if (faces && shape == kShapeHE27 && p > 20) return false;
  return p <= c.corners;
}

}  // namespace

int32_t planeFaceOrder(ShapeCode shape, int32_t n, std::span<int32_t> order) {
  const int32_t s = number(shape);
  std::vector<int32_t> list;
  int32_t m = 0;
  if (s <= 6 || s == 42) {
    for (int32_t p = 1; p <= n; ++p) list.push_back(p);
  } else if ((s >= 43 && s <= 46) || s == 60 || s == 61) {
    m = s == 43 || s == 44 ? 1 : s == 45 || s == 60 ? 2 : 3;
    list = {1, m + 2, n, m + 3, 2};
    if (s != 43) {
      if (m == 1) list.push_back(5);
      if (m == 2) list.insert(list.end(), {3, 6, 7});
      if (m == 3) list.insert(list.end(), {3, 4, 7, 8, 9});
    }
  } else if (s == 7 || s == 8 || s == 9 || shape == kShapeQU9 || s == 23 ||
             s == 24 || s == 25 || shape == kShapeTR15) {
    m = shape <= kShapeQU9 ? 1 : s <= 24 ? 2 : 3;
    const int32_t boundary = n - (shape == kShapeQU9 ? 1 : shape == kShapeTR15 ? 3 : 0);
    for (int32_t p = 1; p <= boundary; p += m + 1) list.push_back(p);
    for (int32_t p = 1; p <= boundary; p += m + 1) {
      for (int32_t k = 1; k <= m && p + k <= boundary; ++k) list.push_back(p + k);
    }
    if (shape == kShapeTR15) list.insert(list.end(), {13, 14, 15});
    if (shape == kShapeQU9) list.push_back(9);
  } else {
    // The sixteen-node shape and any other: the stored order.
    for (int32_t p = 1; p <= n; ++p) list.push_back(p);
  }
  const auto count = static_cast<int32_t>(std::min(list.size(), order.size()));
  std::copy_n(list.begin(), count, order.begin());
  return count;
}

void NODORD(ShapeCode shape, std::span<const int32_t> in, int32_t n, int32_t direction,
            std::span<int32_t> out, int32_t& reversed) {
  reversed = 0;
  const auto count = static_cast<size_t>(std::clamp<int64_t>(n, 0, std::min(in.size(), out.size())));
  std::copy_n(in.begin(), count, out.begin());
  std::array<int32_t, kMaxElementNodes> stored{}, turned{}, back{};
  const ShapeCode code = shape;
  int32_t stat = 0;
  ELNPRM(in.first(count), code, stored, stat);
  if (stat != 0) return;
  const int32_t offset = nodeOffset();
  for (size_t k = 0; k < count && k < stored.size(); ++k) stored[k] = clampWord(int64_t{stored[k]} - offset);
  int32_t flip = 0;
  turned = stored;
  ELORNT(code, stored, static_cast<int32_t>(count), direction, turned, flip);
  for (size_t k = 0; k < count && k < turned.size(); ++k) turned[k] = clampWord(int64_t{turned[k]} + offset);
  ELRORD(std::span<const int32_t>(turned).first(std::min(count, turned.size())), code, back, stat);
  if (stat != 0) return;
  std::copy_n(back.begin(), std::min(count, back.size()), out.begin());
  reversed = flip;
}

namespace {

// The restriction of a face search: none (open mode), an entity (entity mode) or a set
// (set mode).
enum class Mode { kOpen, kEntity, kSet };

// One face search, carried from step to step: the entity and its restriction, the work
// words, the carrier and its element range, the elements listed so far (internal numbers)
// and the answers that the steps write.
struct FaceSearch {
  FaceSearch(int32_t kind, int32_t number, int32_t rkind, int32_t rnumber,
             std::span<int32_t> work, int32_t room, int32_t& faceNodeCount,
             std::span<int32_t> faceNodes, int32_t& face, int32_t& orientation, int32_t& status)
      : kind(kind), number(number), rkind(rkind), rnumber(rnumber), work(work), room(room),
        limit(std::min(kFaceSearchElements, room)), carrier(kind), id(number),
        faceNodeCount(faceNodeCount), faceNodes(faceNodes), face(face),
        orientation(orientation), status(status) {}

  int32_t kind;
  int32_t number;
  int32_t rkind;
  int32_t rnumber;
  std::span<int32_t> work;
  int32_t room;   // the words of WORK the search may use
  int32_t limit;  // the most elements the list may hold
  Mode mode = Mode::kOpen;
  int32_t carrier;
  int32_t id;
  int32_t first = 0;  // the carrier's element range
  int32_t last = 0;
  std::span<int32_t> scratch;  // the words after the element list
  std::vector<int32_t> listed;
  int32_t& faceNodeCount;
  std::span<int32_t> faceNodes;
  int32_t& face;
  int32_t& orientation;
  int32_t& status;
};

// Step 2: the restriction, its entity or set the carrier. False, with status 1, for a
// restriction out of range.
bool takeRestriction(FaceSearch& s) {
  if (s.rnumber <= 0) return true;
  if (s.rkind >= kKindPoint && s.rkind <= kKindBody) {
    if (s.rnumber > countOf(s.rkind)) {
      s.status = kQueryOutOfRange;
      return false;
    }
    s.mode = Mode::kEntity;
    s.carrier = s.rkind;
    s.id = s.rnumber;
    return true;
  }
  if (s.rkind == kKindSet) {
    const int64_t stored = int64_t{s.rnumber} + 1;
    if (stored < 2 || stored > MODCNT.word(kCntSets)) {
      s.status = kQueryOutOfRange;
      return false;
    }
    s.mode = Mode::kSet;
    s.carrier = kKindSet;
    s.id = static_cast<int32_t>(stored);
    return true;
  }
  s.status = kQueryOutOfRange;
  return false;
}

// The members of set S.id as candidates, read into the scratch words. False, with status
// 9, when they do not fit.
bool setCandidates(FaceSearch& s, Candidates& c) {
  const std::span<int32_t> scratch = s.scratch;
  if (SETNMB(s.id) > static_cast<int32_t>(scratch.size())) {
    s.status = kQueryTooSmall;
    return false;
  }
  int32_t mkind = 0, a = 0, b = 0;
  SETMBR(s.id, scratch, static_cast<int32_t>(scratch.size()), mkind, a, b);
  const int32_t points = SETCNT.word(kSetCntPoints), lines = SETCNT.word(kSetCntLines);
  const int32_t composites = SETCNT.word(kSetCntComposites);
  const int32_t surfaces = SETCNT.word(kSetCntSurfaces), bodies = SETCNT.word(kSetCntBodies);
  auto slice = [&](int32_t skip, int32_t n) {
    const auto total = static_cast<int64_t>(scratch.size());
    const int64_t from = std::clamp<int64_t>(skip, 0, total);
    const int64_t to = std::clamp<int64_t>(int64_t{skip} + n, from, total);
    return std::vector<int32_t>(scratch.begin() + from, scratch.begin() + to);
  };
  c.fromSet = true;
  c.lines = slice(points, lines);
  c.surfaces = slice(points + lines + composites, surfaces);
  c.bodies = slice(points + lines + composites + surfaces, bodies);
  return true;
}

// Step 4: the carrier and the way its elements are listed: the restricting entity, the
// entity itself when it is meshed (open mode), else the first candidate that carries it
// (the set's members in set mode). CARRIERKIND and CARRIERNUMBER follow a searched
// carrier. Case::kNone, with the status set, when there is none.
Case findCarrier(FaceSearch& s, int32_t& carrierKind, int32_t& carrierNumber) {
  if (s.mode == Mode::kEntity) {
    if (s.first <= 0) {
      s.status = kNoCarrier;
      return Case::kNone;
    }
    const Case how = caseOf(s.kind, s.carrier);
    if (how == Case::kNone) s.status = kNoCarrier;
    return how;
  }
  if (s.mode == Mode::kOpen && s.first > 0) {
    const Case how = caseOf(s.kind, s.kind);
    if (how == Case::kNone) s.status = kNoCarrier;
    return how;
  }
  Candidates c;
  if (s.mode == Mode::kSet && !setCandidates(s, c)) return Case::kNone;
  if (!search(s.kind, s.number, c, s.carrier, s.id)) {
    carrierKind = s.carrier = 0;
    carrierNumber = s.id = 0;
    s.status = kNoCarrier;
    return Case::kNone;
  }
  carrierKind = s.carrier;
  carrierNumber = s.id;
  elementRange(s.carrier, s.id, s.first, s.last);
  const Case how = caseOf(s.kind, s.carrier);
  if (how == Case::kNone) s.status = kNoCarrier;
  return how;
}

// The carrier's whole element range listed. False when it has none, or (status 9) when
// it is longer than the list may be.
bool listFullRange(FaceSearch& s) {
  if (s.first <= 0) return false;
  if (int64_t{s.last} - s.first + 1 > s.limit) {
    s.status = kQueryTooSmall;
    return false;
  }
  for (int32_t e = s.first; e <= s.last; ++e) s.listed.push_back(e);
  return true;
}

// The steps of step 5, one per way of listing: each answers false when the search ends
// there, its status as it stands.

// A point meshed: its element, and its one node.
bool listPointElement(FaceSearch& s) {
  if (s.first > 0) s.listed.push_back(s.first);
  s.faceNodeCount = 1;
  if (!s.faceNodes.empty()) s.faceNodes[0] = 1;
  return true;
}

// A point on a meshed line: the line's elements that end at the point's node, the face
// (1 the first node, 2 the last) of the first. A point without a node has no element ends.
bool listLineEnds(FaceSearch& s) {
  std::array<int32_t, kPointWords> rec{};
  RECIO(RecordIo::Read, kArrPoints, s.number, rec);
  const int32_t node = rec[kPointNodeWord - 1];
  if (node < 1) return false;
  s.faceNodeCount = 1;
  const int32_t held = elementsHeld();
  for (int32_t e = std::max(s.first, 1); e <= s.last && e <= held; ++e) {
    Element el;
    if (!readElement(e, el)) continue;
    const auto end = el.nodes.begin() + el.count;
    const auto at = std::find(el.nodes.begin(), end, node);
    if (at == end) continue;
    if (static_cast<int32_t>(s.listed.size()) == s.limit) {
      s.status = kQueryTooSmall;
      return false;
    }
    if (s.listed.empty() && !s.faceNodes.empty()) {
      const bool lastNode = at == end - 1;
      s.face = lastNode ? 2 : 1;
      s.faceNodes[0] = lastNode ? el.count : 1;
    }
    s.listed.push_back(e);
  }
  return true;
}

// A meshed line: its elements, and as face nodes the first one's ends, then its inner nodes.
bool listLineElements(FaceSearch& s) {
  if (!listFullRange(s)) return true;
  Element el;
  if (!readElement(s.first, el)) {
    s.status = kNoCarrier;
    return false;
  }
  s.faceNodeCount = el.count;
  std::vector<int32_t> order = {1};
  if (el.count > 1) order.push_back(el.count);
  for (int32_t p = 2; p < el.count; ++p) order.push_back(p);
  std::copy_n(order.begin(), std::min(order.size(), s.faceNodes.size()), s.faceNodes.begin());
  return true;
}

// A meshed surface: its elements, the face nodes of the first in the plane face order,
// and its face and orientation as FACSEL finds them.
bool listSurfaceElements(FaceSearch& s) {
  if (!listFullRange(s)) return true;
  Element el;
  if (!readElement(s.first, el)) {
    s.status = kNoCarrier;
    return false;
  }
  std::array<int32_t, kMarkedPositions> marked{};
  const int32_t n = planeFaceOrder(el.shape, el.count, marked);
  s.faceNodeCount = el.count;
  std::copy_n(marked.begin(), std::min<size_t>(static_cast<size_t>(n), s.faceNodes.size()),
              s.faceNodes.begin());
  int32_t fs = 0;
  FACSEL(std::span<const int32_t>(el.nodes).first(static_cast<size_t>(el.count)), el.count,
         el.shape, el.count, marked, s.face, s.orientation, fs);
  return true;
}

// The target of UEFAC2 for edges on a meshed surface, edges on a body, faces on a body.
int32_t targetOf(Case how) {
  return how == Case::kSurfaceEdges ? kTargetPlaneEdges
         : how == Case::kBodyEdges  ? kTargetSolidEdges
                                    : kTargetSolidFaces;
}

// Whether element EL may have an edge or face on the entity, by its nodes on it (ON): its
// boundary nodes in the walk order for the edges on a surface, else the corners of the
// carrier's solid (CORNER, SC): two of them for an edge, three for a face (four when the
// solid has eight corners).
bool mayLieOnEntity(const Element& el, Case how, const NodeFlags& on,
                    const std::array<bool, kElementNodes + 1>& corner, const SolidClass& sc) {
  int32_t onCount = 0;
  if (how == Case::kSurfaceEdges) {
    std::array<int32_t, kMaxElementNodes> walk{};
    int32_t stat = 0;
    ELRORD(std::span<const int32_t>(el.nodes).first(static_cast<size_t>(el.count)),
           el.shape, walk, stat);
    if (stat != 0) return false;
    const int32_t boundary = el.count - (el.shape == kShapeQU9 ? 1 : el.shape == kShapeTR15 ? 3 : 0);
    for (int32_t p = 1; p <= boundary; ++p) onCount += on.contains(walk[static_cast<size_t>(p - 1)]) ? 1 : 0;
  } else {
    for (int32_t p = 1; p <= el.count; ++p) {
      if (corner[static_cast<size_t>(p)]) onCount += on.contains(el.nodes[static_cast<size_t>(p - 1)]) ? 1 : 0;
    }
  }
  return how == Case::kBodyFaces ? onCount > 2 && !(onCount == 3 && sc.corners == 8)
                                 : onCount > 1;
}

// The orientation of element EL's node walk: -1 when NODORD turns it, else 1.
int32_t walkOrientation(const Element& el) {
  std::array<int32_t, kMaxElementNodes> walk{}, turned{};
  int32_t stat = 0;
  ELRORD(std::span<const int32_t>(el.nodes).first(static_cast<size_t>(el.count)),
         el.shape, walk, stat);
  for (int32_t k = 0; k < el.count; ++k) {
    walk[static_cast<size_t>(k)] = clampWord(int64_t{walk[static_cast<size_t>(k)]} + nodeOffset());
  }
  int32_t reversed = 0;
  NODORD(el.shape, walk, el.count, 1, turned, reversed);
  return reversed != 0 ? -1 : 1;
}

// The face nodes (the first N of FACENODES) of an end face of solid EL turned the other
// way round: its corners after the first, and after them the rest.
void turnEndFace(const Element& el, int32_t n, std::span<int32_t> faceNodes) {
  const SolidClass ec = solidClassOf(el.shape);
  const int32_t corners = ec.corners == 8 ? 4 : 3;
  const auto span = std::min<size_t>(static_cast<size_t>(n), faceNodes.size());
  if (static_cast<size_t>(corners) <= span) {
    std::reverse(faceNodes.begin() + 1, faceNodes.begin() + corners);
    if (el.shape >= kShapeIS84 && el.shape <= kShapeIS88 && span > static_cast<size_t>(corners)) {
      std::reverse(faceNodes.begin() + corners, faceNodes.begin() + static_cast<std::ptrdiff_t>(span));
    }
  }
}

// The edge or face of the first listed element, asked of UEFAC2 once more (COUNT nodes
// in the entity's list, TARGET its target, OFFSET the element numbering offset), with its
// face nodes and orientation.
bool firstFaceOnEntity(FaceSearch& s, Case how, int32_t target, int32_t count, int32_t offset) {
  Element el;
  if (!readElement(s.listed.front(), el)) {
    s.status = kNoCarrier;
    return false;
  }
  FaceList faces{};
  int32_t fc = 0, st = 0;
  UEFAC2(1, clampWord(int64_t{s.listed.front()} + offset), number(el.shape), s.kind, s.number, s.rkind,
         s.rnumber, target, count, s.work, s.room, kFaceSearchElements, faces, fc, st);
  s.face = how == Case::kBodyEdges ? -faces[0] : faces[0];
  std::array<int32_t, kMaxLocalList> local{};
  int32_t n = 0;
  LOCTOP(el.shape, s.face, kEdgeWalk, local, n, st);
  if (st != 0) n = 0;
  s.faceNodeCount = n;
  std::copy_n(local.begin(), std::min<size_t>(static_cast<size_t>(n), s.faceNodes.size()),
              s.faceNodes.begin());
  if (how == Case::kSurfaceEdges) {
    s.orientation = 0;
    return true;
  }
  s.orientation = walkOrientation(el);
  // The corners turned the other way round after the first.
  if (how == Case::kBodyFaces && (s.face == 1 || s.face == 2) && s.orientation == -1) {
    turnEndFace(el, n, s.faceNodes);
  }
  return true;
}

// Edges on a meshed surface or body, faces on a body: the elements of the carrier that
// UEFAC2 finds an edge or face of on the entity, then the face of the first.
bool listOnEntity(FaceSearch& s, Case how) {
  const int32_t target = targetOf(how);
  const std::span<int32_t> scratch = s.scratch;
  int32_t count = 0;
  if (how == Case::kBodyFaces) {
    NDSRF(s.number, count, scratch, static_cast<int32_t>(scratch.size()), s.status);
  } else {
    NDLIN(s.number, count, scratch, static_cast<int32_t>(scratch.size()), s.status);
  }
  if (s.status != kQueryDone) return false;
  if (count <= 0) {
    s.status = kNoCarrier;
    return false;
  }
  const std::span<const int32_t> nodeList =
      std::span<const int32_t>(scratch).first(std::min(static_cast<size_t>(count), scratch.size()));
  const NodeFlags on(nodeList);
  // The carrier's element type word as a solid shape code.
  ShapeCode solidShape{};
  if (s.carrier == kKindBody) {
    std::array<int32_t, kBodyWords> rec{};
    RECIO(RecordIo::Read, kArrBodies, s.id, rec);
    solidShape = ShapeCode{rec[kBodyTypeWord - 1] % 100 + 10};
  }
  const SolidClass sc = solidClassOf(solidShape);
  // The corner positions of the carrier's solid, the same for each of its elements.
  std::array<bool, kElementNodes + 1> corner{};
  for (int32_t p = 1; p <= kElementNodes; ++p) {
    corner[static_cast<size_t>(p)] = solidCorner(solidShape, p, how == Case::kBodyFaces);
  }
  // The node list and the neighbour list stay as UEFAC2 leaves them through the calls.
  const FaceListsHeld heldLists;
  const int32_t offset = elementOffset();
  int32_t callMode = 0;
  // Only an element that names a node of the list can have its edges or faces on the
  // entity: those of the carrier's range, in increasing number, as a walk over the whole
  // range meets them.
  const std::vector<int32_t> touching =
      elementsAtNodes(nodeList, std::max(s.first, 1), std::min(s.last, elementsHeld()));
  for (const int32_t e : touching) {
    Element el;
    if (!readElement(e, el)) continue;
    if (!mayLieOnEntity(el, how, on, corner, sc)) continue;
    FaceList faces{};
    int32_t fc = 0, st = 0;
    const int32_t host = clampWord(int64_t{e} + offset);
    UEFAC2(callMode, host, number(el.shape), s.kind, s.number, s.rkind, s.rnumber, target, count,
           s.work, s.room, kFaceSearchElements, faces, fc, st);
    callMode = 1;
    if (st != kQueryDone) continue;
    if (static_cast<int32_t>(s.listed.size()) == s.limit) {
      s.status = kQueryTooSmall;
      return false;
    }
    s.listed.push_back(e);
  }
  if (s.listed.empty()) return true;
  return firstFaceOnEntity(s, how, target, count, offset);
}

// Step 5: the element list and the face of its first element, in the way HOW.
bool listElements(FaceSearch& s, Case how) {
  switch (how) {
    case Case::kPointElement: return listPointElement(s);
    case Case::kLineEnds: return listLineEnds(s);
    case Case::kLineElements: return listLineElements(s);
    case Case::kSurfaceElements: return listSurfaceElements(s);
    case Case::kSurfaceEdges:
    case Case::kBodyEdges:
    case Case::kBodyFaces: return listOnEntity(s, how);
    case Case::kNone: break;
  }
  return true;
}

}  // namespace

void UFACG2(const int32_t& kind, const int32_t& number, const int32_t& rkind,
            const int32_t& rnumber, int32_t& carrierKind, int32_t& carrierNumber,
            int32_t& faceNodeCount, std::span<int32_t> faceNodes, int32_t& face,
            int32_t& orientation, int32_t& elementCount, std::span<int32_t> work,
            const int32_t& size, int32_t& status) {
  // 1. The entity and the work array.
  if (kind < kKindPoint || kind > kKindSurface || number < 1 || number > countOf(kind)) {
    status = kQueryOutOfRange;
    return;
  }
  const auto room = static_cast<int32_t>(std::min<int64_t>(size, static_cast<int64_t>(work.size())));
  if (room < kFaceSearchWork) {
    status = kQueryTooSmall;
    return;
  }
  FaceSearch s(kind, number, rkind, rnumber, work, room, faceNodeCount, faceNodes, face,
               orientation, status);
  // 2. The restriction: none (open mode), an entity (entity mode) or a set (set mode).
  if (!takeRestriction(s)) return;
  // 3. The outputs cleared; is the carrier meshed?
  carrierKind = s.carrier;
  carrierNumber = s.id;
  elementCount = 0;
  faceNodeCount = 0;
  face = 0;
  orientation = 1;
  std::fill_n(faceNodes.begin(), std::min<size_t>(kFaceNodesCleared, faceNodes.size()), 0);
  status = kQueryDone;
  if (s.mode != Mode::kSet) elementRange(s.carrier, s.id, s.first, s.last);
  s.scratch = work.subspan(kFaceSearchElements, static_cast<size_t>(room - kFaceSearchElements));
  // 4. The carrier and the way its elements are listed.
  const Case how = findCarrier(s, carrierKind, carrierNumber);
  if (how == Case::kNone) return;
  // 5. The element list and the face of its first element.
  if (!listElements(s, how) || status != kQueryDone) return;
  // 6. The elements in the host's numbering.
  if (s.listed.empty()) {
    status = kNoCarrier;
    return;
  }
  for (size_t k = 0; k < s.listed.size(); ++k) work[k] = clampWord(int64_t{s.listed[k]} + elementOffset());
  elementCount = static_cast<int32_t>(s.listed.size());
}

}  // namespace kvr
