// SPDX-License-Identifier: MIT
// The read-only names of the command interpreter's blocks, each bound to the block's object.
#include "command/own/cmdlin.h"
#include "command/own/prmlst.h"

namespace kvr {

const CmdLin& CMDLIN = gCmdLin;
const PrmLst& PRMLST = gPrmLst;

}  // namespace kvr
