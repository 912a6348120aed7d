// SPDX-License-Identifier: MIT
#include "runtime/svutil/svwords.h"

#include <cstring>
#include <string>

#include "runtime/svutil/svdiag.h"
#include "runtime/svutil/svmemory.h"
#include "runtime/svutil/svstrings.h"

namespace kvr {
namespace {

// Used when the caller passes no delimiter set; unlike kWordDelimiters it also ends a word at a
// comma.
constexpr const char* kDefaultDelimiters = " \t\n,";
constexpr const char* kWordDelimiters = " \t\n";
// SvWords reads into a buffer of this size, and put keeps one place for the NUL, so words longer
// than 255 characters are cut.
constexpr int32_t kWordBuffer = 256;

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The NUL test is needed because strchr also finds the terminator of DELIMITERS; without it, the
// end of the string would count as a delimiter and SvNextToken would step past it.
bool isDelimiter(char c, const char* delimiters) { return c != '\0' && std::strchr(delimiters, c) != nullptr; }

}  // namespace

const char* SvNextToken(const char* s, char* word, int32_t n, const char* delimiters, SvCaseFunc caseFn,
                        SvWordInfo* info) {
  // INFO and WORD are cleared before any early return, so every nullptr answer leaves them empty.
  if (info) *info = SvWordInfo{};
  if (word && n > 0) word[0] = '\0';
  // Skipping the leading whitespace means a string holding only blanks, tabs or newlines answers
  // nullptr, as an empty one does.
  if (s == nullptr) return nullptr;
  const char* delims = delimiters ? delimiters : kDefaultDelimiters;
  const char* p = s;
  while (isWhite(*p)) ++p;
  if (*p == '\0') return nullptr;

  int32_t stored = 0;
  const char* stop = nullptr;
  // Stores C while fewer than N - 1 characters are held. The first character that does not fit
  // records its source position in stop, and later ones change nothing. With WORD nullptr, stop is
  // the word's first character.
  auto put = [&](int c, const char* at) {
    if (word && stored < n - 1) {
      word[stored++] = static_cast<char>(c);
    } else if (stop == nullptr) {
      stop = at;
    }
  };

  char quote = 0;
  // Quoted characters are copied as they stand: no case function and no backslash escape. A
  // doubled quote gives one quote, so 'it''s' yields it's.
  if (*p == '"' || *p == '\'') {
    quote = *p++;
    for (;;) {
      if (*p == '\0') {
        // The message repeats the whole input, not only the part after the opening quote.
        sv::errorLine(std::string("No end quote seen in string <") + s + ">");
        if (word && n > 0) word[0] = '\0';
        return nullptr;
      }
      if (*p == quote) {
        if (p[1] != quote) {
          ++p;
          break;
        }
        put(quote, p);
        p += 2;
        continue;
      }
      put(*p, p);
      ++p;
    }
  }
  // The unquoted word, or what follows a closing quote.
  while (*p != '\0' && !isDelimiter(*p, delims)) {
    // The escaped character is taken even when it is a delimiter or a quote, and it skips the case
    // function. A backslash that ends the string is kept as an ordinary character.
    if (*p == '\\' && p[1] != '\0') {
      put(p[1], p);
      p += 2;
      continue;
    }
    // Widened through unsigned char, so that a case function such as toupper gets a value in its
    // range.
    int c = static_cast<unsigned char>(*p);
    put(caseFn ? caseFn(c) : c, p);
    ++p;
  }
  if (word && n > 0) word[stored] = '\0';

  // The word ends here, before its delimiter. The end of the string gives info->end nullptr.
  const char* after = p;
  // Only one delimiter is consumed. So "a,,b" with the default set yields "a", then an empty word,
  // then "b".
  if (isDelimiter(*p, delims)) ++p;
  while (isWhite(*p)) ++p;
  if (info) {
    info->end = *after != '\0' ? after : nullptr;
    info->stop = stop;
    info->quote = quote;
  }
  return p;
}

const char* SvNextWord(const char* s, char* word, int32_t n, const char* delimiters, SvCaseFunc caseFn) {
  return SvNextToken(s, word, n, delimiters, caseFn, nullptr);
}

// The vector always ends with a nullptr entry, which SvFreeWords relies on. It starts with room
// for 8 pointers.
int32_t SvWords(const char* line, char*** vector) {
  if (vector == nullptr) return -1;
  *vector = nullptr;
  int32_t capacity = 8;
  int32_t failed = 0;
  auto** words = static_cast<char**>(
      SvMallocStat(static_cast<std::size_t>(capacity) * sizeof(char*), SV_TAG("charp"), &failed));
  // *VECTOR has already been set to nullptr, so a failed first allocation leaves the caller with
  // no vector.
  if (words == nullptr) return -1;
  int32_t count = 0;
  words[0] = nullptr;
  char word[kWordBuffer];
  const char* p = line;
  // Uses no comma and no case function. A nullptr LINE ends the loop at once, giving count 0 and a
  // vector holding only nullptr.
  while ((p = SvNextToken(p, word, kWordBuffer, kWordDelimiters, nullptr, nullptr)) != nullptr) {
    // Keeps one slot for the ending nullptr. With capacity 8, the eighth word (count 7) makes 7 +
    // 1 >= 8, and the vector doubles to 16 first.
    if (count + 1 >= capacity) {
      auto** grown = static_cast<char**>(SvRealloc(
          words, static_cast<std::size_t>(capacity) * 2 * sizeof(char*), SV_TAG("charp"), &failed));
      if (grown == nullptr) {
        // The vector is still nullptr-ended here, so the words copied so far are freed with it.
        SvFreeWords(words);
        return -1;
      }
      words = grown;
      capacity *= 2;
    }
    words[count++] = SvStrdup(word);
    words[count] = nullptr;
  }
  *vector = words;
  return count;
}

// Gives nullptr for a nullptr vector; an empty vector gives a new empty string.
char* SvJoinWords(char* const* vector) {
  if (vector == nullptr) return nullptr;
  std::string joined;
  for (int32_t i = 0; vector[i] != nullptr; ++i) {
    if (i > 0) joined += ' ';
    // For example, {"a b", "c"} joins to "\"a b\" c".
    if (SvNeedQuote(vector[i])) {
      joined.append("\"").append(vector[i]).append("\"");
    } else {
      joined += vector[i];
    }
  }
  return SvStrdup(joined.c_str());
}

// A nullptr string answers 0.
int32_t SvNeedQuote(const char* s) { return s != nullptr && std::strpbrk(s, " \t\n;") != nullptr ? 1 : 0; }

void SvFreeWords(char** vector) {
  if (vector == nullptr) return;
  // Walks to the ending nullptr that SvWords always writes, then frees the vector itself.
  for (char** w = vector; *w != nullptr; ++w) SvFree(*w, SV_TAG("charp"));
  SvFree(vector, SV_TAG("charp"));
}

}  // namespace kvr
