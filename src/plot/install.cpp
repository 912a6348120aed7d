#include "plot/install.h"

namespace kvr {

void installPlotHooks() {}

}  // namespace kvr
