#include "command/install.h"

#include "command/getinp.h"
#include "modeldb/parser.h"

namespace kvr {

void installCommandHooks() {
  // The model database's dump prompt: the answer line of the parser.
  gParserHooks.answer = GETINP;
}

}  // namespace kvr
