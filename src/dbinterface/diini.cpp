// SPDX-License-Identifier: MIT
#include "dbinterface/diini.h"

#include <array>
#include <string>
#include <string_view>

#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/dineu.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/roadstop.h"
#include "dbinterface/tmpstream.h"
#include "modeldb/dbdump.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbpage.h"
#include "modeldb/dbwords.h"
#include "modeldb/descriptors.h"
#include "modeldb/elttab.h"
#include "modeldb/entrec.h"
#include "modeldb/idxlay.h"
#include "modeldb/incftb.h"
#include "plot/pltdef.h"
#include "plot/pltdev.h"
#include "runtime/chrset.h"
#include "runtime/codtxt.h"
#include "runtime/filtyp.h"
#include "runtime/fouvre.h"
#include "runtime/ftext.h"
#include "runtime/iounit.h"
#include "runtime/startup.h"
#include "runtime/sysini.h"

namespace kvr {
namespace {

constexpr int32_t kAlreadyStarted = 11;
constexpr int32_t kBadOption = 12;
constexpr int32_t kBadUnitCount = 13;
constexpr int32_t kBadPageSize = 25;

// NFORM values that choose the five-digit and the ten-digit E12.5 formats.
constexpr int32_t kNformI5 = 5;
constexpr int32_t kNformI10 = 10;

// File types of the host's terminal units.
constexpr int32_t kTerminalInputType = 1;
constexpr int32_t kTerminalOutputType = 2;
constexpr int32_t kFormFormatted = 1;
constexpr int32_t kModeReadOnly = 4;
constexpr int32_t kModeAppend = 3;

constexpr std::string_view kVersionLine = "DATABASE INTERFACE ROUTINES VERSION 1.402B";
constexpr std::array<std::string_view, 3> kFormatLines = {
    "I5, E12.5 FORMAT NEUTRAL FILE OPTION CHOSEN",
    "I10, E12.5 FORMAT NEUTRAL FILE OPTION CHOSEN",
    "I10, E14.7 FORMAT NEUTRAL FILE OPTION CHOSEN",
};

bool validOption(int32_t luopt) { return luopt >= kOutputDatabase && luopt <= kOutputBoth; }
bool validUnitCount(int32_t itfnum) { return itfnum >= 1 && itfnum <= kMaxTempUnits; }

int32_t numberFormatOf(int32_t nform) {
  if (nform == kNformI5) return kFormatI5E12;
  if (nform == kNformI10) return kFormatI10E12;
  return kFormatI10E14;
}

void report(int32_t& ierr, int32_t code, int32_t kind, int32_t number) {
  ierr = code;
  FixedText routnm(6, "DIINI");
  FText noName;
  DIMSG(ierr, routnm, kind, noName, number);
}

void inform(std::string_view routine, std::string_view text) {
  FixedText routnm(6, routine);
  FixedText line(kDiTextLength, text);
  FText noName;
  DIINF(routnm, line, kDiNoValue, noName, 0);
}

// The code of a blank, through the conversion every text takes.
int32_t blankCode() {
  FixedText blank(3, " *.");
  std::array<int32_t, 1> code{kBlankCode};
  int32_t last = 0;
  TXTCOD(blank, 1, code, last);
  return code[0];
}

// The database side: page size, database units, each floor's start words, the host's
// terminal types marked open and the console output.
void prepareDatabaseSide(int32_t ludb8, int32_t ludb7, int32_t ipgsiz) {
  takeModelDatabaseUnits(ludb7, ludb8);
  // The start words of the floors, from the runtime up: the version, display, view and
  // input words; the database words with the host's page size, the window slots'
  // registry heads and the index layout; the plot defaults and the device of the plotter
  // format.
  INICON();
  GFXDEF();
  resetDatabaseWords(ipgsiz);
  clearSavedRegistries();
  resetIndexLayout();
  resetPlotDefaults();
  int32_t status = 0;  // the terminal types are only marked open; nothing can fail
  FOUVRE(kTerminalInputType, {}, 0, kFormFormatted, kModeReadOnly, status);
  FOUVRE(kTerminalOutputType, {}, 0, kFormFormatted, kModeAppend, status);
  resetPlotRecordCount();
  LOGOPN(1, 1);
  SETDEF();
  VIEWID();
}

}  // namespace

bool databaseNotice(std::string_view text, std::string_view name, int32_t number) {
  if (gDistat.initialised != 1) return false;
  FixedText routnm(6, "TLBOPN");
  FixedText line(kDiTextLength, text);
  FixedText value(static_cast<int32_t>(name.size()), name);
  DIINF(routnm, line, name.empty() ? kDiNumber : kDiName, value, number);
  return true;
}

bool roadConsoleLine(std::string_view text) {
  if (gDistat.initialised != 1) return false;
  // A line longer than a message line (a settings file's full path) is written whole to
  // both message units, after a blank: cut, it would no longer name its file.
  if (text.size() > static_cast<std::size_t>(DiLine::kLength - 1)) {
    const std::string whole = " " + std::string(text);
    FixedText all(static_cast<int32_t>(whole.size()), whole);
    if (gDictl.lumsg1 != kNoMessageUnit) DIWLIN(all, gDictl.lumsg1);
    if (gDictl.lumsg2 != kNoMessageUnit) DIWLIN(all, gDictl.lumsg2);
    return true;
  }
  // A free line, as the console would show it (a blank first), counted against the
  // current unit like every line of the road.
  const std::string line(text);
  FixedText routnm(6);
  FixedText noText(kDiTextLength);
  FixedText name(static_cast<int32_t>(line.size()), line);
  DIINF(routnm, noText, kDiFreeLine, name, 0);
  return true;
}

bool roadLine(const OutLine& line) {
  return line.kind == OutLine::kNotice ? databaseNotice(line.text, line.name, line.number)
                                       : roadConsoleLine(line.text);
}

void DIINI(int32_t luopt, int32_t ludb8, int32_t ludb7, int32_t luneu,
           std::span<const int32_t> iunits, int32_t itfnum, int32_t ikeep, int32_t nform,
           int32_t lumsg1, int32_t lumsg2, int32_t ipgsiz, int32_t& ierr) {
  // The message units first: a start that stops (memory that is short from the first
  // request on) says why in them.
  gDictl.luneu = luneu;
  gDictl.ludb8 = ludb8;
  gDictl.ludb7 = ludb7;
  gDictl.ikeep = ikeep;
  gDictl.lumsg1 = lumsg1;
  gDictl.lumsg2 = lumsg2;
  gDiblnk = blankCode();
  CHRSET();
  // An invalid option or unit count is never stored: a count above 10 would send every
  // unit loop past the per-unit tables, an option outside 1..3 would write nothing at all.
  if (validOption(luopt)) gDictl.luopt = luopt;
  if (validUnitCount(itfnum)) gDictl.itfnum = itfnum;
  gDictl.numberFormat = numberFormatOf(nform);
  gDistat.currentUnit = 1;
  gDistat.messageCount.fill(0);

  // A run that a stop ended is started again: the stop's clean-up closed its database.
  if (gDistat.initialised == 1 && gDistat.stopCode == 0) {
    return report(ierr, kAlreadyStarted, kDiNoValue, 0);
  }

  ierr = 0;
  inform("DIINI", kVersionLine);
  inform("", kFormatLines[static_cast<std::size_t>(numberFormatOf(nform))]);

  if (!validOption(luopt)) return report(ierr, kBadOption, kDiNumber, luopt);
  if (!validUnitCount(itfnum)) return report(ierr, kBadUnitCount, kDiNumber, itfnum);
  if (PAGSIZ(ipgsiz) == 0) return report(ierr, kBadPageSize, kDiNumber, ipgsiz);

  for (int32_t k = 1; k <= itfnum && static_cast<std::size_t>(k) <= iunits.size(); ++k) {
    gDictl.tempUnit(k) = iunits[static_cast<std::size_t>(k - 1)];
  }

  gDistat.initialised = 1;
  clearWritingState();
  ELTBLD(DBLEVL.recordLayout);
  markLevelsOpen();

  // A stream left part written by an earlier session would otherwise be read back in
  // front of the next dataset: every temporary unit starts again at its beginning.
  restartStreams();

  SYSINI();
  startNeutralSession();
  if (luopt == kOutputNeutral) return;
  prepareDatabaseSide(ludb8, ludb7, ipgsiz);
}

void DIDBI(int32_t& opened, int32_t& ierr) {
  if (refusedAfterStop(ierr)) return;
  gDistat.modelActive = 0;
  gDistat.databaseReady = 1;
  opened = 1;
  ierr = 0;
}

}  // namespace kvr
