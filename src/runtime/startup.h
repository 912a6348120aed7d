// SPDX-License-Identifier: MIT
// Start-up: the routines that put the library's global blocks into their start state on
// both roads, and the small state routines that go with them.
//
// The writing road runs CHRSET, INICON, GFXDEF, LOGOPN(1, 1) and VIEWID among its
// initialisation; the reading road's model opening runs CHRSET, MDLCON, USEMPT,
// LOGOPN(1, 1) and DSPRST(1). Every routine sets its words afresh at each call, and only
// the runtime's: each road's start (DIINI, USTRT2) resets the floors above in one list.
#pragma once

#include <cstdint>

namespace kvr {

// gRunHooks: the model database's part of the end of a run. The model database stands
// above the runtime and fills the table in installModelDbHooks. A slot left empty
// (nullptr) stands for a library without a model database.
struct RunHooks {
  // DBENDS, which STOPRN runs first: the archive ended, the plot output closed, this
  // process's lock released, every file closed. Empty: STOPRN goes straight on (the
  // process stop still flushes and closes every unit).
  void (*endDatabase)() = nullptr;
};

// gRunHooks is defined in stoprn.cpp, which alone calls through it; the model database
// fills it (modeldb/own/hooks.h), and no other floor writes it.

// The version words of IOMODE: release number 1, release-letter index 0, and the
// constant 5000 of a new database's index page 1.
void INICON();

// Resets the runtime's display, view and input words of the writing road, reads the
// path-tracking setting, and installs the interrupt handler. The database's and the plot
// output's words are theirs to reset (DIINI runs each floor's reset after this).
void GFXDEF();

// END 2 first ends the graphics output (GFXCLS(2)). Then MODE 2 enters the graphics
// output mode, any other mode the console output mode (which opens the console).
void LOGOPN(int32_t mode, int32_t end);

// The view matrices of VIEWMT become the identity.
void VIEWID();

// The reading road's constants: the message queue reset, the display title blank, the
// DBPARM start values, ELTNAM with the two spline tolerances of numbered settings 13 and
// 14, and the two line limits of MACHCN. GEOCON and the model database's constants are
// theirs to reset (USTRT2 runs each floor's reset after this).
void MDLCON();

// Does nothing; the model opening and MDLCON call it.
void USEMPT();

// The display state and the window slots. MODE 1 clears every slot (the slot count 0,
// the current window slot 0) and then resets the current display state as MODE 2 does:
// the title blank, the window default words 5, 4, 0, the work texts blank, the selection
// tables 0. MODE 3 saves the current display state into the slot of KEY: its own slot,
// else the first free one, else (all 20 hold other keys) the slot saved longest ago; the
// slot becomes the youngest. MODE 4 restores the view words from the slot of KEY. KEY 0
// does nothing in modes 3 and 4, nor does a key that no slot holds in mode 4. The model
// database saves and restores its registry head with a slot (saveWindow, restoreWindow
// of modeldb/incftb.h, which run modes 3 and 4).
void DSPRST(int32_t mode, int32_t key);

// The viewport table: MODE 1 clears viewport V (0..4) and tells the host display;
// modes 2 and 3 name it from the current title, give it the current directory and the
// status -1 or 1; mode 4 copies viewport SOURCE into it and tells the host display of the
// old and the new status; mode 5 blanks its name with the current directory and status
// 3; mode 6 names it from the title with the current directory and status 4. The host
// display knows the viewport as 100 x the current window slot + V + 1.
void VWPSET(int32_t mode, int32_t v, int32_t source);

// The display-option tables of DSPOPT: the three tables 0, the switches and the list 1.
void OPTRST();

// Numbered setting NUMBER read as an integer into VALUE.
void SETGT1(int32_t number, int32_t& value);

// The saved plot-format word: cleared (GFXDEF), set and read.
void PFWCLR();
void PFWSET(int32_t value);
int32_t PFWGET();

// Clears the interrupt flag and, outside any call of an exported routine (the standalone
// program), installs SIGHND for the interrupt signal (SIGINT), anew at every call; inside
// one the host's disposition stays.
void SIGSET();

// The interrupt handler: clears the flag, installs itself again, and gives the flag the
// interrupt value word.
void SIGHND(int signal);

}  // namespace kvr
