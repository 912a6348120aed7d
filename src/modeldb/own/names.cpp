// SPDX-License-Identifier: MIT
// The read-only names of the model database's blocks, each bound to the block's object.
#include "modeldb/own/arrreg.h"
#include "modeldb/own/cmptrf.h"
#include "modeldb/own/ctlrec.h"
#include "modeldb/own/dbdump.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dbhead.h"
#include "modeldb/own/dblevl.h"
#include "modeldb/own/elttab.h"
#include "modeldb/own/entqry.h"
#include "modeldb/own/entrec.h"
#include "modeldb/own/geosta.h"
#include "modeldb/own/idpack.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/modcon.h"
#include "modeldb/own/reghed.h"
#include "modeldb/own/seqtab.h"

namespace kvr {

// Each name is a const reference to the object the model database writes, so code outside sees
// every later write through the name but cannot write. Binding a reference does not read its
// object, so these can be set up before the objects are initialized.
const AppSta& APPSTA = gAppSta;
const CmpTrf& CMPTRF = gCmpTrf;
const PgCur& PGCUR = gPgCur;
const CtlRec& CTLREC = gCtlRec;
const MdlFil& MDLFIL = gMdlFil;
const DbFileSlots& DBFILES = gDbFiles;
// Only the format word of the header is bound here; the rest of DBHEAD has no read-only name.
const int32_t& DBFMT = gDbHead.format;
const DbLevl& DBLEVL = gDbLevl;
const EltTab& ELTTAB = gEltTab;
const NapBlk& NAPBLK = gNapBlk;
const EntBuf& ENTBUF = gEntBuf;
const GeoSta& GEOSTA = gGeoSta;
const IdPack& IDPACK = gIdPack;
const ModCnt& MODCNT = gModCnt;
const ConstantWords<57>& MODCON = gModCon;
const RegHed& REGHED = gRegHed;
const ArrDsc& ARRDSC = gArrDsc;
const VwDflt& VWDFLT = gVwDflt;

}  // namespace kvr
