// SPDX-License-Identifier: MIT
// The directory listing: which names a pattern matches, and in what order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dirlist.h"
#include "testsupport.h"

namespace kvr::os {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The files are written by relative paths, so they land in the current directory; the
// absolute-pattern test finds c.txt under tmp_, so that directory is tmp_.
class DirListing : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"b.M71", "A.m71", "c.txt", "sub/inner.m71", "sub/other.txt"}) {
      // Top-level names have an empty parent, which is swapped for "." here; sub gets its
      // directory before its two files are written.
      fs::create_directories(fs::path(f).parent_path().empty() ? "." : fs::path(f).parent_path());
      test::writeFile(f, "x");
    }
  }
  test::TempDir tmp_;
};

TEST_F(DirListing, PatternsMatchIgnoringCaseAndListSorted) {
  struct Case {
    std::string pattern;
    Names names;
  };
  // Matching ignores case and the lists sort regardless of case, A before b; "*" and "*.*" also
  // yield ".", "..", and the directory sub but nothing below it, and a bare "sub/" yields nothing.
  const Case cases[] = {
      {"*.M71", {"A.m71", "b.M71"}},
      {"*.m71", {"A.m71", "b.M71"}},
      {"*", {".", "..", "A.m71", "b.M71", "c.txt", "sub"}},
      {"*.*", {".", "..", "A.m71", "b.M71", "c.txt", "sub"}},
      {"?.TXT", {"c.txt"}},
      {"[ab].m71", {"A.m71", "b.M71"}},
      {"nothing*", {}},
      {"sub/*.M71", {"inner.m71"}},
      {"sub/", {}},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(listDirectory(c.pattern, ok), c.names) << c.pattern;
    EXPECT_TRUE(ok) << c.pattern;
  }
}

TEST_F(DirListing, AbsolutePatternNamesWithoutTheirDirectory) {
  bool ok = false;
  EXPECT_EQ(listDirectory(tmp_.path().string() + "/*.txt", ok), Names{"c.txt"});
  EXPECT_TRUE(ok);
}

TEST_F(DirListing, MissingDirectoryIsNotReadable) {
  bool ok = true;
  EXPECT_TRUE(listDirectory("nodir/*", ok).empty());
  EXPECT_FALSE(ok);
}

TEST_F(DirListing, OneSearchWalksItsNamesAndANewSearchReplacesIt) {
  std::string name;
  ASSERT_TRUE(searchOpen("*.m71", name));
  EXPECT_EQ(name, "A.m71");
  // Opening a second search drops the first: only c.txt follows, and then searchNext fails.
  ASSERT_TRUE(searchOpen("*.txt", name));
  EXPECT_EQ(name, "c.txt");
  EXPECT_FALSE(searchNext(name));
  ASSERT_TRUE(searchOpen("*.m71", name));
  ASSERT_TRUE(searchNext(name));
  EXPECT_EQ(name, "b.M71");
  // After searchClose, searchNext answers false; a pattern with no match fails at searchOpen.
  searchClose();
  EXPECT_FALSE(searchNext(name));
  EXPECT_FALSE(searchOpen("none*", name));
  searchClose();
}

}  // namespace
}  // namespace kvr::os
