// SPDX-License-Identifier: MIT
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/environment.h"
#include "testsupport.h"

namespace kvr::registry {
namespace {

using kvr::test::SavedEnv;
using kvr::test::TempDir;
using kvr::test::writeFile;

// The hive reads NAME=VALUE lines, and NAME:type=VALUE where a type is given. A "#" line is
// ignored only because it has no equals sign. The first line for a name wins over a later one that
// differs only in case, and only the first "=" splits name from value. A type the reader does not
// know, such as dword, gives kTypeUnexpected with its text kept.
TEST(RegistryHive, ReadsTypesIgnoresLinesWithoutEqualsAndMatchesNamesIgnoringCase) {
  TempDir dir;
  writeFile(dir.file("reg"),
            "# a comment line\n"
            "Kvrsyn=/s\r\n"
            "T:expand=%TEMP%/x\n"
            "N:dword=5\n"
            "Empty=\n"
            "kvrsyn=second\n"
            "Eq=a=b\n");
  Hive hive;
  ASSERT_TRUE(hive.open(dir.file("reg")));
  struct Case {
    const char* name;
    int32_t type;
    const char* data;
  } cases[] = {
      {"KVRSYN", kTypeString, "/s"},  // first line of a name counts; the CR is dropped
      {"t", kTypeExpandable, "%TEMP%/x"},
      {"N", kTypeUnexpected, "5"},
      {"Empty", kTypeString, ""},
      {"Eq", kTypeString, "a=b"},
  };
  // ASSERT_NE stops the test at the first name not found, so the type and data checks never go
  // through a null pointer.
  for (const Case& c : cases) {
    const Value* v = hive.find(c.name);
    ASSERT_NE(v, nullptr) << c.name;
    EXPECT_EQ(v->type, c.type) << c.name;
    EXPECT_EQ(v->data, c.data) << c.name;
  }
  EXPECT_EQ(hive.find("# a comment line"), nullptr);
  EXPECT_EQ(hive.find("Missing"), nullptr);
  // After close, find answers null even for a name it found while open, so every lookup needs the
  // hive open.
  hive.close();
  EXPECT_FALSE(hive.isOpen());
  EXPECT_EQ(hive.find("Kvrsyn"), nullptr);
}

TEST(RegistryHive, AMissingFileStaysClosedAndNothingIsCreated) {
  TempDir dir;
  Hive hive;
  // Opening a missing file fails without creating it, so looking for a hive never leaves an empty
  // file behind.
  EXPECT_FALSE(hive.open(dir.file("none")));
  EXPECT_FALSE(hive.isOpen());
  EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
}

TEST(RegistryFiles, OverridesThenXdgThenHome) {
  // SavedEnv puts the four variables back after the test. The order shown is that the KVR_REGISTRY
  // overrides win, then XDG_CONFIG_HOME, then HOME/.config, and with neither the user file is the
  // empty string.
  SavedEnv saved({"KVR_REGISTRY_USER", "KVR_REGISTRY_MACHINE", "XDG_CONFIG_HOME", "HOME"});
  env::set("KVR_REGISTRY_USER", "/u/reg");
  env::set("KVR_REGISTRY_MACHINE", "/m/reg");
  EXPECT_EQ(userFile(), "/u/reg");
  EXPECT_EQ(machineFile(), "/m/reg");
  env::unset("KVR_REGISTRY_USER");
  env::unset("KVR_REGISTRY_MACHINE");
  env::set("XDG_CONFIG_HOME", "/x");
  env::set("HOME", "/h");
  EXPECT_EQ(userFile(), "/x/quellix/selvo/9.3/registry");
  EXPECT_EQ(machineFile(), "/etc/quellix/selvo/9.3/registry");
  env::unset("XDG_CONFIG_HOME");
  EXPECT_EQ(userFile(), "/h/.config/quellix/selvo/9.3/registry");
  env::unset("HOME");
  EXPECT_EQ(userFile(), "");
}

// Only a %NAME% whose variable is set is replaced; an unset name, a lone percent and "%%" are kept
// as written. In the last reference case the unknown name's closing percent is not reused as an
// opening one, so %KVR_X_TEMP% still expands to /tmp.
TEST(RegistryExpand, ReplacesKnownNamesAndKeepsUnknownOnesAndLonePercents) {
  SavedEnv saved({"KVR_X_TEMP", "KVR_X_NOSUCH"});
  env::set("KVR_X_TEMP", "/tmp");
  env::unset("KVR_X_NOSUCH");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"%KVR_X_TEMP%/x", "/tmp/x"},
      {"%KVR_X_NOSUCH%/x", "%KVR_X_NOSUCH%/x"},
      {"100%", "100%"},
      {"a%%b", "a%%b"},
      {"%KVR_X_NOSUCH%%KVR_X_TEMP%", "%KVR_X_NOSUCH%/tmp"},
      {"no references", "no references"},
  };
  for (const Case& c : cases) EXPECT_EQ(expandEnvironment(c.in), c.out) << c.in;
}

// put splits at the first "=", so "KVR_X_VAR=two=2" stores "two=2". An empty value removes the
// variable, while no "=", an empty name or a name holding "=" answers -1.
TEST(Environment, EmptyValueRemovesAndBadNamesAreRefused) {
  SavedEnv saved({"KVR_X_VAR"});
  EXPECT_EQ(env::set("KVR_X_VAR", "1"), 0);
  EXPECT_STREQ(env::get("KVR_X_VAR"), "1");
  EXPECT_EQ(env::put("KVR_X_VAR=two=2"), 0);
  EXPECT_STREQ(env::get("KVR_X_VAR"), "two=2");
  EXPECT_EQ(env::put("KVR_X_VAR="), 0);
  EXPECT_EQ(env::get("KVR_X_VAR"), nullptr);
  EXPECT_EQ(env::put("NOEQUALS"), -1);
  EXPECT_EQ(env::set("", "x"), -1);
  EXPECT_EQ(env::set("A=B", "x"), -1);
}

}  // namespace
}  // namespace kvr::registry
