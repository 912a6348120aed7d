// SPDX-License-Identifier: MIT
#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "runtime/envirn.h"

extern "C" KVR_EXPORT void dll_envirn(char* name, char* value) {
  kvr::FText text(value, KVR_ENVIRN_VALUE_LENGTH);
  // An environment that cannot be read is not set.
  kvr::forwardCall([&] { kvr::ENVIRN(kvr::FText(name, KVR_ENVIRN_NAME_LENGTH), text); },
                   [&] { text.fill(' '); });
}
