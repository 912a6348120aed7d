// SPDX-License-Identifier: MIT
// The load cases a writing run added to a database and has not listed yet. The hold keeps
// them with the database they wait in (dbhold.h); the load-case list adds them, walks them
// and lists them (lcfind.h), given them by the hold; calls run from the hold to the list,
// and both use the operations below.
//
// Until the close that ends the run's work on their database lists them nothing of them is
// reachable in the file: the run's first load case keeps word 1 = 0, the free entry that
// ends every walk of the list, the later ones are written deleted (word 1 = -1), and the
// link from the first one's page to the run's first new page of the list is not written
// (LINK keeps it), so that no reader, nor a writer that comes later, takes any of them for
// a load case, nor reaches them through the free entry it takes. This writer takes them as
// in use meanwhile and walks that link. A close that only passes into other databases (an
// assembly's components) and back keeps them; the close that ends the run's work on the
// database lists them all with one write (commitLoadCases): every page that holds one of
// them after the first one's page is written first in its final form and forced to the
// disk, then the page of the first one with its load cases in use and its link to those
// pages. A writer that ends without that write leaves the list as it stood before its run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/unitio.h"

namespace kvr {

// A load-case entry: its index page and its entry on it (1, 2).
struct LoadCasePlace {
  int32_t page = 0;
  int32_t entry = 0;
};

// The load cases this process added to one database and has not listed, in list order.
struct PendingLoadCases {
  io::FileIdentity database;  // the index file of the database they were added to
  std::vector<LoadCasePlace> places;
  std::vector<std::string> names;    // each one's name, trailing blanks dropped
  std::unordered_set<int64_t> keys;  // page x 4 + entry of each
  int32_t link = 0;                  // the page the first one's page leads to, 0 none
  bool atHostEnd = false;            // listed marked as kept at the host's end (word 45)
  std::string committed;             // the names the last commit listed, ", " between
  std::string uncommitted;           // the names a commit that failed left out
  std::string failure;               // why that commit failed
  // The first of the load cases forgotten without a commit (abandon): its word 1, still
  // 0, is written deleted (-1) by the next commit, as the later ones were, so that the
  // list goes on past them as it went on past load cases abandoned ever since.
  std::optional<LoadCasePlace> abandoned;
  // Counts the forgets that leave load cases unlisted (abandon, forgetIn): what a walk of
  // the list learnt, taking them as in use, holds while the count stays.
  uint64_t forgets = 0;

  static int64_t key(int32_t page, int32_t entry) { return int64_t{page} * 4 + entry; }
  // They belong to the database open now.
  bool here() const { return database.known() && database == openDatabase(); }
  // True when the next load case added is the run's first in the open database.
  bool none() const { return !here() || places.empty(); }
  // True when load cases wait in the database whose index file is DATABASE.
  bool waitIn(const io::FileIdentity& database) const;
  // Their names when they wait in DATABASE, else none. Takes no memory.
  std::span<const std::string> namesIn(const io::FileIdentity& database) const;
  // The names a commit that failed left out; before any commit of the open database, the
  // names of the load cases added to it and not yet listed.
  std::string uncommittedNames() const;

  // The load case NAME, added in PLACE of the open database: the first one added there
  // forgets those of any other database, and what the last commit said.
  void add(LoadCasePlace place, std::string name);
  // Forgets the load cases, whether they are kept at the host's end and the first one
  // abandoned; not what the last commit said.
  void forget();
  // Forgets the load cases without a commit, remembering the first of them (abandoned):
  // a run that stopped leaves the list as it stood before it, as a killed one does, and
  // the host writes them again.
  void abandon();
  // Forgets, writing nothing, the load cases added to DATABASE and the first of those
  // abandoned: the database is let go without a commit, so its files stand as a run that
  // ended there left them.
  void forgetIn(const io::FileIdentity& database);

 private:
  // The index file of the database open now (all zero when none is), asked of the file
  // once for each opening.
  const io::FileIdentity& openDatabase() const;
  mutable uint64_t openings_ = ~uint64_t{0};
  mutable io::FileIdentity open_;
};

}  // namespace kvr
