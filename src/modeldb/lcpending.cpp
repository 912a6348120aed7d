// SPDX-License-Identifier: MIT
// The load cases a writing run added and has not listed.
#include "modeldb/lcpending.h"

#include <utility>

#include "modeldb/dbevent.h"
#include "modeldb/dbpage.h"
#include "modeldb/own/dbfiles.h"

namespace kvr {

const io::FileIdentity& PendingLoadCases::openDatabase() const {
  if (openings_ != databaseOpenings() || !open_.known()) {
    const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
    open_ = unit >= 0 ? io::unitIdentity(unit) : io::FileIdentity{};
    openings_ = databaseOpenings();
  }
  return open_;
}

bool PendingLoadCases::waitIn(const io::FileIdentity& in) const {
  return in.known() && database == in && !places.empty();
}

std::span<const std::string> PendingLoadCases::namesIn(const io::FileIdentity& in) const {
  if (!waitIn(in)) return {};
  return names;
}

std::string PendingLoadCases::uncommittedNames() const {
  if (!uncommitted.empty() || !here()) return uncommitted;
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

void PendingLoadCases::add(LoadCasePlace place, std::string name) {
  if (!here()) {
    forget();
    database = openDatabase();
    committed.clear();
    uncommitted.clear();
    failure.clear();
  }
  // The entry abandoned is taken again, with what lay past it cut.
  if (abandoned && abandoned->page == place.page && abandoned->entry == place.entry) {
    abandoned.reset();
  }
  places.push_back(place);
  names.push_back(std::move(name));
  keys.insert(key(place.page, place.entry));
}

void PendingLoadCases::forget() {
  places.clear();
  names.clear();
  keys.clear();
  link = 0;
  atHostEnd = false;
  abandoned.reset();
}

void PendingLoadCases::abandon() {
  const std::optional<LoadCasePlace> first =
      places.empty() ? abandoned : std::optional<LoadCasePlace>(places.front());
  forget();
  abandoned = first;
  ++forgets;
}

void PendingLoadCases::forgetIn(const io::FileIdentity& in) {
  if (!in.known() || database != in) return;
  forget();
  // A file of another database may take this one's identity once it is gone.
  database = {};
  ++forgets;
}

}  // namespace kvr
