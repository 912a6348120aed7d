// SPDX-License-Identifier: MIT
// Message posting: the message-argument queue MSGARG and the routines that fill it.
//
// A routine that reports a numbered meshing or geometry message (0000-0349, the
// severity in the thousands digit) posts the values to insert one by one with a
// negative number, then posts the message number itself; the positive posting calls the
// composer MSGMSH, which writes the lines and empties the queue. Posting a number above
// 1000 sets the warning flag, above 2000 also the error flag, even while posting is
// suppressed. A message carries at most 10 values; further values are dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/wordat.h"

namespace kvr {

struct MsgArg {
  static constexpr int32_t kWords = 30;
  static constexpr int32_t kMaxValues = 10;
  static constexpr int32_t kInteger = 1;
  static constexpr int32_t kReal = 2;

  std::array<int32_t, kWords> words{};

  // Word K (1..30), as the start-up state and the tests address the block.
  const int32_t& word(int32_t k) const { return wordOfBlock(words, k); }
  int32_t& word(int32_t k) { return wordOfBlock(words, k); }

  const int32_t& errorFlag() const { return word(1); }    // a number above 2000 was posted
  const int32_t& count() const { return word(2); }        // values queued for the pending message
  const int32_t& third() const { return word(3); }        // 3 after start-up, read by nothing
  const int32_t& suppress() const { return word(4); }     // 1: posting does nothing
  const int32_t& number() const { return word(7); }       // current message number
  const int32_t& value(int32_t k) const { return word(7 + k); }  // values 1-10: integer or real bits
  const int32_t& type(int32_t k) const { return word(17 + k); }  // 1 integer, 2 real
  const int32_t& warningFlag() const { return word(30); }  // a number above 1000 was posted
  int32_t& errorFlag() { return word(1); }
  int32_t& count() { return word(2); }
  int32_t& third() { return word(3); }
  int32_t& suppress() { return word(4); }
  int32_t& number() { return word(7); }
  int32_t& value(int32_t k) { return word(7 + k); }
  int32_t& type(int32_t k) { return word(17 + k); }
  int32_t& warningFlag() { return word(30); }
};

// MSGARG, read-only: the runtime writes the block through its object (runtime/own/msgarg.h).
extern const MsgArg& MSGARG;

// gCatalogueHooks: the catalogue that composes a posted message. The message catalogues
// stand above the runtime and fill the table in installMessagesHooks.
struct CatalogueHooks {
  // MSGMSH: composes the pending meshing or geometry message of MSGARG and empties the
  // queue. Empty (nullptr), as in a library without catalogues: nothing is written and
  // the message stays queued, its number and values as posted.
  void (*compose)() = nullptr;
};

// gCatalogueHooks is defined in msgarg.cpp, which alone calls through it; the message
// catalogues fill it (messages/own/hooks.h), and no other floor writes it.

// Post number M with one integer value (type 1), with one integer value converted to a
// real (type 2), or without a value. A number of 0 or more becomes the current number
// (with a value); a positive number calls the composer.
void MSGQIN(int32_t m, int32_t value);
void MSGQRL(int32_t m, int32_t value);
void MSGQ0(int32_t m);

// Posts message 3000 with the four values as reals; when A lies in 8..16 the in-memory
// database is first dumped.
void MSGQV4(int32_t a, int32_t b, int32_t c, int32_t d);

// How many internal errors (message 3000, "... Please report error.") MSGQV4 has posted
// in the process: a caller compares the number before and after a step that must meet
// none.
int64_t internalErrorsPosted();

// gMessageDatabaseHooks: the dump of the in-memory database (DBDUMP) before a fatal end,
// which the model database above the runtime makes and puts in the table in
// installModelDbHooks. A slot left empty (nullptr) stands for a library without a model
// database: nothing is dumped. (An entity's label in a message is posted by the model
// database's MSGENT, modeldb/entrec.h, which holds the labels.)
using DatabaseDumper = void (*)();
struct MessageDatabaseHooks {
  DatabaseDumper dump = nullptr;
};
// gMessageDatabaseHooks is defined in msgarg.cpp, which alone calls through it; the model
// database fills it (modeldb/own/hooks.h), and no other floor writes it.

// Dumps the in-memory database through the dumper of gMessageDatabaseHooks (nothing without one, nor
// inside a call of an exported routine). Every routine that dumps before a fatal end calls
// this, so the dump has one hook.
void dumpDatabase();

// The writers of MSGARG for the floors above the runtime.

// Empties the queue: the values posted for the pending message are dropped (the composer
// does so once it has written the message).
void emptyMessageQueue();

// Clears the error flag, so that a later look at it sees only what was posted since.
void clearMessageError();

// Clears the error flag and the warning flag.
void clearMessageFlags();

}  // namespace kvr
