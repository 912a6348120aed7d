// SPDX-License-Identifier: MIT
#include "modeldb/dbmsg.h"

#include <vector>

#include "messages/catalog.h"
#include "platform/lasting.h"

namespace kvr {
namespace {

// The observer starts as an empty function, so dbMessage skips it until setDbMessageObserver
// installs one.
DbMessageObserver& observer() {
  static DbMessageObserver& o = lasting<DbMessageObserver>([] { return DbMessageObserver(); });
  return o;
}

}  // namespace

// The observer sees each message before MSGM writes it.
void dbMessage(int32_t n, std::initializer_list<int32_t> ints, std::span<const int32_t> name) {
  const std::vector<int32_t> values(ints);
  if (observer()) observer()(n, values, name);
  // The first length word is the name's code count. MSGM gets no lengths when the name is empty.
  const int32_t lengths[] = {static_cast<int32_t>(name.size()), 0};
  MSGM(n, values, {}, name,
       name.empty() ? std::span<const int32_t>{} : std::span<const int32_t>(lengths));
}

// An empty function turns the observer off, since dbMessage tests it before calling.
void setDbMessageObserver(DbMessageObserver o) { observer() = std::move(o); }

}  // namespace kvr
