// SPDX-License-Identifier: MIT
// Element node orders and orientation. Two numberings key the tables, each its own type so
// that one cannot be passed where the other is meant:
//  - the shape code (ShapeCode) of the in-memory model's connectivity records: the two
//    node-order conventions of the cubic solids, the interface line shapes and the springs
//    (ELRORD, ELNPRM), the corner-first order of three interface shapes (CRNFST), and the
//    orientation test of an element from its node coordinates (ELORNT, with ANGSUM);
//  - the element type (ElementType) of the topology dataset's entries: the order in which
//    an element's nodes are stored against the order the host sent them (ELNORD).
// Node lists are node numbers, 1-based positions, as many as the shape's SHPNOD or the
// type's ELNCNT. A permutation P gives out(i) = in(P(i)).
#pragma once

#include <cstdint>
#include <span>

namespace kvr {

// A shape code (1..61, modeldb/elttab.h), as the connectivity records carry it.
enum class ShapeCode : int32_t {};
// An element type (1..61, modeldb/elttab.h), as the host sends it and the element entries
// carry it.
enum class ElementType : int32_t {};

constexpr int32_t number(ShapeCode s) { return static_cast<int32_t>(s); }
constexpr int32_t number(ElementType t) { return static_cast<int32_t>(t); }

// The shape codes the element library singles out by name (the element types of the same
// names are other numbers: KVR_ELEMENT_QU9 is 31, shape QU9 is 10).
inline constexpr ShapeCode kShapeTR6{7};
inline constexpr ShapeCode kShapeQU8{9};
inline constexpr ShapeCode kShapeQU9{10};
inline constexpr ShapeCode kShapePE6{11};
inline constexpr ShapeCode kShapeTE4{12};
inline constexpr ShapeCode kShapeHE16{15};
inline constexpr ShapeCode kShapeHE27{18};
inline constexpr ShapeCode kShapeTR9{23};
inline constexpr ShapeCode kShapeQU12{24};
inline constexpr ShapeCode kShapeQU16{26};
inline constexpr ShapeCode kShapeTR15{27};
inline constexpr ShapeCode kShapeTE16{28};
inline constexpr ShapeCode kShapePE24{29};
inline constexpr ShapeCode kShapeHE32{30};
inline constexpr ShapeCode kShapeIL32{43};
inline constexpr ShapeCode kShapeIL44{45};
inline constexpr ShapeCode kShapeIS33{47};
inline constexpr ShapeCode kShapeIS44{48};
inline constexpr ShapeCode kShapeIS84{49};
inline constexpr ShapeCode kShapeIS66{50};
inline constexpr ShapeCode kShapeIS88{51};

// The most nodes an element has, and the longest node list these routines handle.
inline constexpr int32_t kMaxElementNodes = 32;

// OUT = IN in edge-walk order. STAT 1 for a shape outside 1..61 or without a node count.
void ELRORD(std::span<const int32_t> in, ShapeCode shape, std::span<int32_t> out,
            int32_t& stat);

// The inverse of ELRORD. STAT 1 for a shape outside 1-30, 41-51, 60, 61 or without nodes.
void ELNPRM(std::span<const int32_t> in, ShapeCode shape, std::span<int32_t> out,
            int32_t& stat);

// OUT = IN with the corners first for shapes 49 to 51, a copy for the other shapes of
// 1-30, 41-51, 60, 61 with a node count; STAT 1 otherwise.
void CRNFST(std::span<const int32_t> in, ShapeCode shape, std::span<int32_t> out,
            int32_t& stat);

// DEG: the angle of U to W plus that of V to W, in degrees. STAT 1 and DEG 0 when U or V
// with W has a length product below the smallest real of MACHCN (or of 0).
void ANGSUM(const float u[3], const float v[3], const float w[3], float& deg, int32_t& stat);

// FLIP 1 and OUT the reversed node list when the element of SHAPE with nodes IN turns
// the wrong way; otherwise FLIP 0 and OUT = IN over N nodes (beyond 32: the shape's
// count). MODE 1 skips the test of surface shapes. Shapes without a corner layout and
// lists holding a node outside 1..the highest node are copied; shapes 31-40 and above 51
// (but 60, 61) leave OUT untouched.
void ELORNT(ShapeCode shape, std::span<const int32_t> in, int32_t n, int32_t mode,
            std::span<int32_t> out, int32_t& flip);

// Fills ORDER(1..n) with the node order of element TYPE for MODE (1: stored from sent;
// any other: sent from stored, the inverse permutation); n = ELNCNT(TYPE), at most
// ORDER's capacity. Node k of the stored order is node ORDER(k) of the record the host
// sent. Types 1 to 20, 31, 41, 47 and 48 give the identity; for the others of the table
// the corner nodes come first. A type above 20 that the table does not list fills nothing.
void ELNORD(int32_t mode, ElementType type, std::span<int32_t> order);

}  // namespace kvr
