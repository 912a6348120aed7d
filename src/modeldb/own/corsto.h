// SPDX-License-Identifier: MIT
// CORSTO and CORFRE, the in-memory store (modeldb/corsto.h): the model database's own.
#pragma once

#include "modeldb/corsto.h"

namespace kvr {

inline CoreStore gCorSto;
inline CoreFileFlags gCorFre;

}  // namespace kvr
