// SPDX-License-Identifier: MIT
#include "runtime/dattim.h"

#include <ctime>

#include "kvr7dbio.h"
#include "runtime/codtxt.h"

namespace kvr {
namespace {

constexpr int32_t kLetters = 26;
constexpr float kVersionScale = 10000.0f;

// The encoding keeps one digit for the minor version and one for the patch.
static_assert(KVR7DBIO_VERSION_MINOR >= 0 && KVR7DBIO_VERSION_MINOR <= 9 &&
                  KVR7DBIO_VERSION_PATCH >= 0 && KVR7DBIO_VERSION_PATCH <= 9,
              "dll_vrpre's version encodes a minor version and a patch of one digit each");

std::optional<LocalTime>& clockOverride() {
  static std::optional<LocalTime> moment;
  return moment;
}

LocalTime now() {
  if (clockOverride()) return *clockOverride();
  // The precise real-time clock: time() may read a coarse clock that lags a few
  // milliseconds behind, and so name the second before the one the host's own clock is in.
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return {};
  const std::time_t t = ts.tv_sec;
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return {};
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

void DATTIM(int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute,
            int32_t& second) {
  const LocalTime t = now();
  day = t.day;
  month = t.month;
  year = t.year;
  hour = t.hour;
  minute = t.minute;
  second = t.second;
}

void encodeVersion(int32_t versionNumber, int32_t release, int32_t k, float& version,
                   int32_t& letter) {
  const int64_t number = int64_t{release} + 10 * int64_t{versionNumber};
  version = static_cast<float>(number) / kVersionScale;
  // Only the 26 capital letters have codes; any other index is no letter.
  letter = k >= 1 && k <= kLetters ? codeOf(static_cast<char>('A' + k - 1)) : kBlankCode;
}

int32_t libraryVersionNumber() { return 10 * KVR7DBIO_VERSION_MAJOR + KVR7DBIO_VERSION_MINOR; }
int32_t libraryReleaseNumber() { return KVR7DBIO_VERSION_PATCH; }

void VRPRE(int32_t& day, int32_t& month, int32_t& year, int32_t& hour, int32_t& minute,
           int32_t& second, float& version, int32_t& letter) {
  DATTIM(day, month, year, hour, minute, second);
  encodeVersion(libraryVersionNumber(), libraryReleaseNumber(), kLibraryLetterIndex, version,
                letter);
}

void setClockOverride(std::optional<LocalTime> moment) { clockOverride() = moment; }

}  // namespace kvr
