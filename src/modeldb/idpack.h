// SPDX-License-Identifier: MIT
// IDPACK: the two words by which ids are packed: the id limit (100000000; larger ids are
// refused by the list routines) and the packing modulus (1000 or 10000): a word that
// packs two numbers holds first x modulus + second. Set at start-up.
#pragma once

#include "platform/owned.h"

#include <cstdint>

namespace kvr {

struct IdPack {
  int32_t idLimit = 0;
  int32_t modulus = 0;
};

// The block, and IDPACK, the name it is used by: writable in the model database's code;
// other floors read the packing modulus as its value.
template <> struct SeenOutside<IdPack, Floor::ModelDb> : BlockReads<IdPack, Floor::ModelDb> {
  KVR_SEEN(modulus);
};
static constexpr UsualName<IdPack, Floor::ModelDb> IDPACK = usualName<IdPack, Floor::ModelDb>();

}  // namespace kvr
