#include "dbinterface/install.h"

namespace kvr {

void installDbInterfaceHooks() {}

}  // namespace kvr
