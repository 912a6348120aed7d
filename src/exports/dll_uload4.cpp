// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes its texts at the lengths the host is given.
static_assert(kvr::kULOAD4DescriptionLength == KVR_ULOAD4_DESCRIPTION_LENGTH);
static_assert(kvr::kULOAD4NameLength == KVR_ULOAD4_NAME_LENGTH);

// A load that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_uload4(int32_t* number, char* name, char* description,
                                      int32_t* word3, int32_t* type, int32_t* word7, int32_t* word8,
                                      int32_t* word9, int32_t* word10, int32_t* kind,
                                      int32_t* entity, int32_t* kind2, int32_t* entity2,
                                      int32_t* count, float* values, int32_t* size,
                                      int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::ULOAD4(*number, kvr::FText(name, KVR_ULOAD4_NAME_LENGTH),
                    kvr::FText(description, KVR_ULOAD4_DESCRIPTION_LENGTH), *word3, *type, *word7,
                    *word8, *word9, *word10, *kind, *entity, *kind2, *entity2, *count,
                    std::span<float>(values, static_cast<size_t>(std::max(*size, 0))), *size,
                    *status);
      },
      [&](int32_t code = KVR_QUERY_MISSING) { *status = code; }, kvr::kQueryRoad);
}
