// SPDX-License-Identifier: MIT
#include "dbinterface/uread.h"

namespace kvr {

void UREAD() {}

}  // namespace kvr
