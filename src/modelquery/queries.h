// SPDX-License-Identifier: MIT
// The query routines of the reading road, as the exported model queries and the model
// database call them. Each routine receives, in order, what its exported routine
// received: integers and reals by reference (inputs const), arrays as spans, character
// arguments as fixed-length texts whose declared length is the constant named beside the
// routine (the host's KVR_..._LENGTH of kvr7dbio.h; its exported routine asserts that the
// two agree). Statuses come back in the last
// argument where a routine has one: 0 done, 1 number out of range, 2 entity missing,
// 9 the caller's array too small, further codes as each routine lists them.
//
// Node and element numbers cross this interface in the host's numbering, shifted by the
// model's numbering offsets (model-size positions 17 and 18).
//
// The queries that read only the model are the model database's, included here: USET2
// (modeldb/uset2.h), UNODEG with the node lists NDPNT .. NDBOD (modeldb/nodlst.h) and
// UELEMG (modeldb/uelemg.h). Beside the queries: the mesh collection of the connection
// chains.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "kvr7dbio.h"
#include "modeldb/descriptors.h"
#include "modeldb/nodlst.h"
#include "modeldb/qrylen.h"
#include "modeldb/uelemg.h"
#include "modeldb/uset2.h"
#include "runtime/ftext.h"
#include "runtime/ftextarray.h"

namespace kvr {

// ---- Session start and model sizes -------------------------------------------------

// The statuses every query shares, and those of USTRT2, named where the host receives
// them (kvr7dbio.h), each with what it means to the host; the error-code page
// (docs/errors.md) gives them, and a test holds it to these tables.
inline constexpr std::pair<int32_t, std::string_view> kQueryStatusMeanings[] = {
    {KVR_QUERY_DONE, "done"},
    {KVR_QUERY_OUT_OF_RANGE, "a number out of range, or an entity of another kind"},
    {KVR_QUERY_MISSING, "the entity does not exist"},
    {KVR_QUERY_TOO_SMALL, "the caller's array is too small"},
    {KVR_QUERY_NOT_OWNER, "the session open is not this thread's: nothing was read"},
};

inline constexpr std::pair<int32_t, std::string_view> kUstrt2StatusMeanings[] = {
    {KVR_USTRT2_READY, "the model is open and the session started"},
    {KVR_USTRT2_OPEN_FAILED, "the model file could not be opened"},
    {KVR_USTRT2_NOT_A_MODEL, "the file is not a usable model file"},
    {KVR_USTRT2_NAME_TOO_LONG, "the name is longer than 80 characters"},
    {KVR_USTRT2_KEYWORD_TABLE, "the command keyword table could not be set up"},
    {KVR_USTRT2_NO_STORE,
     "the in-memory model store could not be set up, or memory ran out during the start"},
    {KVR_USTRT2_RUN_OPEN, "a run of the writing road is open in the process"},
    {KVR_USTRT2_WORK_TOO_SMALL, "SIZE is below twice the highest node number"},
    {KVR_QUERY_NOT_OWNER, "the session open is another thread's"},
};

// Opens the model file NAME, loads it and derives the session data; WORK (SIZE words) is
// scratch for node lists, never written. STATUS: one of kUstrt2StatusMeanings. An internal
// error ("... Please report error.") met while it loads the model or builds the session
// data refuses the model (status 2, no session): nothing of a sound model may post one.
inline constexpr int32_t kUSTRT2NameLength = 80;
void USTRT2(FText name, std::span<int32_t> work, const int32_t& size, int32_t& status);

// The model-size vector: 20 positions, or 50 (positions 33-50 zero).
void USIZE(std::span<int32_t, 20> sizes);
void USIZ2(std::span<int32_t, 50> sizes);

// ---- Points, nodes, elements, names and text codes ---------------------------------

inline constexpr int32_t kUPNT2NameLength = 8;
void UPNT2(const int32_t& number, FText name, std::span<float, 3> xyz, int32_t& status);

void UNODE(const int32_t& node, std::span<float, 3> xyz, int32_t& status);

// NODES must hold the largest node count of an element (model-size position 7).
void UELEM(const int32_t& element, std::span<int32_t> nodes, int32_t& count,
           int32_t& status);

// NAME "????????" for an entity without a name.
inline constexpr int32_t kUNAMG2NameLength = 8;
void UNAMG2(const int32_t& kind, const int32_t& number, FText name, int32_t& status);

// TEXT receives the characters of codes 1..N, blank-padded.
inline constexpr int32_t kUA1CHATextLength = 80;
void UA1CHA(std::span<const int32_t> codes, const int32_t& n, FText text);

// The codes of TEXT from START on, as the text-to-codes conversion stores them; the text
// has the length the host gives, so it has no fixed length.
void USLCHA(FText text, const int32_t& start, std::span<int32_t> codes, int32_t& last);

// Upper-cases codes FIRST..LAST in place.
void UCCONV(std::span<int32_t> codes, const int32_t& first, const int32_t& last);

// The next token of CODES between START and LAST, by the command lexer, whose arguments
// these are in the same order.
void UDECOD(std::span<const int32_t> codes, const int32_t& start, const int32_t& last,
            const int32_t& mode, int32_t& kind, int32_t& first, int32_t& end,
            int32_t& ivalue, float& rvalue);

// ---- Lines, surfaces and bodies -----------------------------------------------------

inline constexpr int32_t kULINE2NameLength = 8;
void ULINE2(const int32_t& number, FText name, std::span<int32_t, 16> desc, float& length,
            int32_t& status);

// As ULINE2; a composite line also lists its member lines from DESC position 17 on.
inline constexpr int32_t kULINE3NameLength = 8;
void ULINE3(const int32_t& number, FText name, std::span<int32_t> desc, float& length,
            int32_t& status);

inline constexpr int32_t kUSURF2NameLength = 8;
void USURF2(const int32_t& number, FText name, std::span<int32_t, 16> desc,
            int32_t& status);

inline constexpr int32_t kUBODY2NameLength = 8;
void UBODY2(const int32_t& number, FText name, std::span<int32_t, 16> desc,
            int32_t& status);

// ---- Sets and entity node lists -------------------------------------------------------

// USET2, UNODEG, NDPNT .. NDBOD: modeldb/uset2.h, modeldb/nodlst.h.

// ---- Element ownership --------------------------------------------------------------

// UELEMG: modeldb/uelemg.h.

// PROPERTY (argument 7) is the exported routine's own copy of the host's value.
void UGELEM(const int32_t& element, int32_t& kind, int32_t& number, int32_t& eltype,
            int32_t& units, int32_t& material, int32_t& property, int32_t& group,
            int32_t& status);

// ---- Materials, physical properties and their descriptors -----------------------------

inline constexpr int32_t kUMAT3NameLength = 8;
inline constexpr int32_t kUMAT3Name2Length = 8;
void UMAT3(const int32_t& number, FText name, FText name2, int32_t& word, int32_t& count,
           std::span<float> values, const int32_t& size, int32_t& status);

inline constexpr int32_t kUPHYS4NameLength = 8;
inline constexpr int32_t kUPHYS4Name2Length = 8;
void UPHYS4(const int32_t& number, FText name, FText name2, int32_t& w4, int32_t& w2,
            int32_t& w3, int32_t& count, std::span<float> values, const int32_t& size,
            int32_t& status);

// Text items of a value array as lines of 80 characters.
inline constexpr int32_t kUMATELineLength = 80;
void UMATE(std::span<const float> values, const int32_t& spare, const int32_t& max,
           int32_t& count, std::span<int32_t> lengths, FTextArray lines, int32_t& status);
inline constexpr int32_t kUPHYSELineLength = 80;
void UPHYSE(std::span<const float> values, const int32_t& spare, const int32_t& max,
            int32_t& count, std::span<int32_t> lengths, FTextArray lines, int32_t& status);

// MATDSC and PHYDSC, the descriptor records of the analysis programs, which both roads
// read: in modeldb/descriptors.h (kMATDSCRecordLength: modeldb/qrylen.h).

// ---- Constraints, prescribed values, rigid beams, equations, connections ----------------

void UCONE3(const int32_t& node, std::span<int32_t, 16> flags, int32_t& system,
            int32_t& status);
void UCONS3(const int32_t& node, std::span<int32_t, 16> flags, int32_t& system,
            int32_t& spare, int32_t& status);

inline constexpr int32_t kUPRESCNameLength = 8;
void UPRESC(const int32_t& number, FText name, int32_t& kind, int32_t& entity,
            int32_t& dof, float& value, int32_t& ivalue, int32_t& status);

void URBEAM(const int32_t& number, std::span<int32_t> list, const int32_t& size,
            std::span<int32_t, 16> flags, int32_t& status);

void UEQUA(const int32_t& number, std::span<int32_t> list, const int32_t& size,
           int32_t& node, std::span<int32_t, 16> flags, float& value6, int32_t& terms,
           std::span<int32_t> termflags, std::span<float> factors, float& value4,
           int32_t& status);

inline constexpr int32_t kUBDRY3NameLength = 8;
void UBDRY3(const int32_t& number, FText name, int32_t& type, int32_t& code1,
            std::span<int32_t, 16> flags1, int32_t& code2, std::span<int32_t, 16> flags2,
            float& value, int32_t& status);

void UCONCT(const int32_t& number, std::span<int32_t> list, const int32_t& size,
            std::span<int32_t, 16> flags, int32_t& status);

// ---- Coordinate systems -------------------------------------------------------------

void UCSYS2(const int32_t& number, int32_t& type, std::span<float, 6> axes, int32_t& node1,
            int32_t& node2, int32_t& node3, int32_t& count, std::span<int32_t> nodes,
            const int32_t& size, int32_t& status);

void UCOCYL(const int32_t& type, std::span<const float, 6> axes,
            std::span<const float, 3> origin, std::span<const float, 3> point,
            std::span<float, 6> directions);

// ---- Loads and their evaluation -----------------------------------------------------

inline constexpr int32_t kULOAD4NameLength = 8;
inline constexpr int32_t kULOAD4DescriptionLength = 8;
void ULOAD4(const int32_t& number, FText name, FText description, int32_t& word3,
            int32_t& type, int32_t& word7, int32_t& word8, int32_t& word9, int32_t& word10,
            int32_t& kind, int32_t& entity, int32_t& kind2, int32_t& entity2,
            int32_t& count, std::span<float> values, const int32_t& size, int32_t& status);

void ULOADP(const int32_t& number, int32_t& kind, int32_t& entity, int32_t& status);

// KIND and ENTITY are inputs for a negative RECORD.
void ULOADE(const int32_t& record, int32_t& kind, int32_t& entity, int32_t& meshed,
            int32_t& status);

void ULODE2(const int32_t& record, int32_t& kind, int32_t& entity, int32_t& kind2,
            int32_t& entity2, int32_t& relation, int32_t& apart);

// MODE and DISTRIBUTION are written back (the cache flag; a missing distribution 0).
void ULEVAL(int32_t& mode, const int32_t& variation, int32_t& distribution,
            const int32_t& system, std::span<const float, 3> position, const int32_t& kind,
            const int32_t& entity, int32_t& applies, float& value, std::span<float, 9> axes,
            std::span<int32_t> record, const int32_t& size, int32_t& status);

// ---- Curves ---------------------------------------------------------------------------

inline constexpr int32_t kUCURVTNameLength = 15;
void UCURVT(const int32_t& number, const int32_t& mode, FText name, int32_t& type,
            float& fillet, int32_t& repeat, std::span<int32_t> work, const int32_t& wsize,
            std::span<float> values, const int32_t& vsize, int32_t& written,
            int32_t& status);

// ---- Element faces and adjacent entities ----------------------------------------------

void UEFAC2(const int32_t& mode, const int32_t& element, const int32_t& shape,
            const int32_t& kind, const int32_t& number, const int32_t& rkind,
            const int32_t& rnumber, const int32_t& target, const int32_t& nodeCount,
            std::span<int32_t> work, const int32_t& size, const int32_t& start,
            std::span<int32_t, 6> faces, int32_t& faceCount, int32_t& status);

void UEFACE(const int32_t& element, const int32_t& shape, const int32_t& kind,
            const int32_t& number, const int32_t& target, const int32_t& faceNodes,
            std::span<int32_t> work, const int32_t& size, const int32_t& start,
            int32_t& face, int32_t& status);

void UFACG2(const int32_t& kind, const int32_t& number, const int32_t& rkind,
            const int32_t& rnumber, int32_t& carrierKind, int32_t& carrierNumber,
            int32_t& faceNodeCount, std::span<int32_t> faceNodes, int32_t& face,
            int32_t& orientation, int32_t& elementCount, std::span<int32_t> work,
            const int32_t& size, int32_t& status);

void UADJGE(const int32_t& kind, const int32_t& number, const int32_t& rkind,
            const int32_t& rnumber, int32_t& nkind, int32_t& nnumber,
            std::span<int32_t> work, const int32_t& spare, const int32_t& mode, int32_t& status);

void UPFN(const int32_t& shape, const int32_t& face, const int32_t& spare,
          const int32_t& capacity, std::span<int32_t> list, int32_t& count,
          int32_t& status);

}  // namespace kvr
