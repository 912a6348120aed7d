// SPDX-License-Identifier: MIT
// A fixture for the open's and the hold's tests of one database, "M1" of 8160-word data
// pages (createClosed makes it and closes it): the words of its two files read and set on
// the disk, page by page, and a model name as its six codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dbopenfixture.h"
#include "modeldb/dbhold.h"

namespace kvr::test {

class ClosedDbFixture : public DbOpenFixture {
 protected:
  static constexpr int32_t kFileIndexPage = 100;
  static constexpr int32_t kSize8160 = 8160;

  int32_t index(int32_t p, int32_t k) { return fileWord("M1.M71", kFileIndexPage, p, k); }
  int32_t data(int32_t k, int32_t size = kSize8160) { return fileWord("M1.V71", size, 1, k); }
  void setIndex(int32_t p, int32_t k, int32_t v) { setFileWord("M1.M71", kFileIndexPage, p, k, v); }
  void setData(int32_t k, int32_t v, int32_t size = kSize8160) {
    setFileWord("M1.V71", size, 1, k, v);
  }

  // A closed database "M1" of 8160-word data pages.
  void createClosed() {
    settings("Quorin.Telvora.database.page_size: SIZE8160\n");
    ASSERT_EQ(create("M1"), 0);
    DBCLOS();
    seen.clear();
    named.clear();
  }

  // Expects word K.. of page P of the index file to hold WORDS.
  void expectIndex(int32_t p, int32_t k, const std::vector<int32_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(index(p, k + static_cast<int32_t>(i)), words[i])
          << "page " << p << " word " << k + i;
    }
  }

  static std::vector<int32_t> name(const std::string& s) { return codes(s, 6); }
};

}  // namespace kvr::test
