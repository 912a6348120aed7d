// SPDX-License-Identifier: MIT
// The load-case list of an index file as a writer that knows the list's format and
// nothing more of this library reads it and adds to it (an older release, another
// program), from the disk: from the list's first page, an entry whose word 1 is 0 ends the
// walk, one below 0 is skipped, and word 4 of a page leads to the next page (0: the last).
// Its add takes the entry that ends the walk and changes nothing else on its page. The
// tests that check what such a writer makes of the files a run left read them with it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "testsupport.h"

namespace kvr::test {

class DiskList {
 public:
  // The index file PATH as the disk holds it now.
  explicit DiskList(std::string path) : path_(std::move(path)), bytes_(readFile(path_)) {}

  // Word K of page P (both from 1); 0 past the file's end.
  int32_t word(int32_t p, int32_t k) const {
    const std::size_t at = offset(p, k);
    if (at + 4 > bytes_.size()) return 0;
    uint32_t w = 0;
    for (int b = 3; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(bytes_[at + b]);
    return static_cast<int32_t>(w);
  }

  // The names of the load cases in use, in the walk's order from page HEAD.
  std::vector<std::string> names(int32_t head) const {
    std::vector<std::string> found;
    walk(head, [&](int32_t p, int32_t e) {
      found.push_back(name(p, e));
      return false;
    });
    return found;
  }

  // Adds the load case NAME in the entry that ends the walk from HEAD: word 1 = 1 and its
  // name, written to the file. False when the walk ends without a free entry.
  bool add(int32_t head, const std::string& added) {
    int32_t page = 0, entry = 0;
    walk(head, [](int32_t, int32_t) { return false; }, &page, &entry);
    if (page == 0) return false;
    setWord(page, base(entry) + 1, 1);
    for (int32_t k = 0; k < 6; ++k) {
      setWord(page, base(entry) + 2 + k,
              0x20202000 | (k < static_cast<int32_t>(added.size()) ? added[k] : ' '));
    }
    writeFile(path_, bytes_);
    return true;
  }

 private:
  static constexpr int32_t kPageWords = 100;
  static constexpr int32_t kEntryWords = 48;
  static constexpr int32_t kEntries = 2;

  static std::size_t offset(int32_t p, int32_t k) {
    return 4 * (static_cast<std::size_t>(p - 1) * kPageWords + static_cast<std::size_t>(k - 1));
  }
  static int32_t base(int32_t entry) { return 4 + kEntryWords * (entry - 1); }

  void setWord(int32_t p, int32_t k, int32_t value) {
    const std::size_t at = offset(p, k);
    if (bytes_.size() < at + 4) bytes_.resize(at + 4, '\0');
    for (int b = 0; b < 4; ++b) {
      bytes_[at + b] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * b)) & 0xFF);
    }
  }

  std::string name(int32_t p, int32_t e) const {
    std::string text;
    for (int32_t k = 2; k <= 7; ++k) text.push_back(static_cast<char>(word(p, base(e) + k) & 0xFF));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // Hands each entry in use to IN_USE (which answers true to stop); the free entry that
  // ends the walk goes to FREE_PAGE and FREE_ENTRY. At most as many pages as the file has.
  template <class Visit>
  void walk(int32_t head, Visit inUse, int32_t* freePage = nullptr,
            int32_t* freeEntry = nullptr) const {
    const int32_t pages = static_cast<int32_t>(bytes_.size() / (4 * kPageWords));
    int32_t p = head;
    for (int32_t walked = 0; p > 0 && walked < pages; ++walked) {
      for (int32_t e = 1; e <= kEntries; ++e) {
        const int32_t state = word(p, base(e) + 1);
        if (state == 0) {
          if (freePage != nullptr) *freePage = p;
          if (freeEntry != nullptr) *freeEntry = e;
          return;
        }
        if (state > 0 && inUse(p, e)) return;
      }
      p = word(p, 4);
    }
  }

  std::string path_;
  std::string bytes_;
};

}  // namespace kvr::test
