// SPDX-License-Identifier: MIT
// The read-only names of the runtime's blocks, each bound to the block's object.
#include "runtime/own/chrset.h"
#include "runtime/own/console.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "runtime/own/journal.h"
#include "runtime/own/machcn.h"
#include "runtime/own/msgarg.h"
#include "runtime/own/replyb.h"
#include "runtime/own/slttab.h"

namespace kvr {

// Each name is a const reference to the object that the runtime's own header defines. Code reading
// through the name sees every write the runtime makes to that object, but cannot change it.
const CodeTable<51>& CHRTAB = gChrTab;
const CodeTable<14>& LEXSPC = gLexSpc;
const ConsoleWords& CONSOLE = gConsole;
const ViewMt& VIEWMT = gViewMt;
const DspSta& DSPSTA = gDspSta;
const DspSl2& DSPSL2 = gDspSl2;
const DspOpt& DSPOPT = gDspOpt;
const WinSta& WINSTA = gWinSta;
const IoMode& IOMODE = gIoMode;
const IoUnit& IOUNIT = gIoUnit;
// DBPARM is bound to the dbparm member inside the IOUNIT object rather than to an object of its
// own, so it changes whenever gIoUnit does.
const DbParm& DBPARM = gIoUnit.dbparm;
const JrnFlg& JRNFLG = gJrnFlg;
const MachCn& MACHCN = gMachCn;
const MsgArg& MSGARG = gMsgArg;
const ReplyB& REPLYB = gReplyB;
const SlotTable& SLTTAB = gSltTab;

}  // namespace kvr
