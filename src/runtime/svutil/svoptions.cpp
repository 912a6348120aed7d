// SPDX-License-Identifier: MIT
#include "runtime/svutil/svoptions.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "runtime/svutil/rcsio.h"
#include "runtime/svutil/svdiag.h"
#include "runtime/svutil/svenv.h"
#include "runtime/svutil/svmemory.h"
#include "runtime/svutil/svpath.h"
#include "runtime/svutil/svstrings.h"
#include "runtime/svutil/svwords.h"

namespace kvr {
namespace {

// The installed table lives in a function-local static. It starts as nullptr on first use, and
// SvInstalledTable and SvInstallTable read and write this one slot through the returned reference.
SvOption*& installed() {
  static SvOption* table = nullptr;
  return table;
}

// Both conditions are needed to end a table. A kind-0 record that has a name does not stop
// forEach; the visitors skip it because it is neither a flag nor a symbol.
bool isEnd(const SvOption* o) { return o->kind == kSvOptEnd && o->name == nullptr; }

// Calls VISIT for every record of TABLE before its end record.
template <class Visit>
void forEach(SvOption* table, Visit visit) {
  // A null table is treated as an empty one, so every lookup built on forEach answers "not found"
  // instead of dereferencing it.
  if (table == nullptr) return;
  for (SvOption* o = table; !isEnd(o); ++o) visit(*o);
}

// A symbol must have a name, because SvFindSymRec passes it to strcmp.
bool isSymbol(const SvOption& o) { return o.kind == kSvOptSymbol && o.name != nullptr; }

// Replaces the string in SLOT with a copy of VALUE, freeing the old one.
void replace(char*& slot, const char* value) {
  // The copy is made before the old string is freed, so VALUE may point into SLOT's own string.
  char* copy = SvStrdup(value);
  SvFree(slot, SV_TAG("SvArgs"));
  slot = copy;
}

void printLine(std::FILE* out, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

// Appends a copy of WORD to OUT, keeping room for the closing nullptr.
bool passOn(const char* word, char** out, int32_t& outCount, int32_t capacity) {
  // The last slot is kept for the closing nullptr. With capacity 4 and outCount 3 the word is
  // refused, so at most capacity - 1 words are ever stored.
  if (out == nullptr || outCount >= capacity - 1) {
    sv::errorLine("Too many arguments in SvScanArgs (" + sv::number(outCount) + ")");
    return false;
  }
  out[outCount++] = SvStrdup(word);
  out[outCount] = nullptr;
  return true;
}

// Handles the flag group WORDS[I] ("-" and letters); I moves past a consumed argument.
bool scanFlags(int32_t count, const char* const* words, int32_t& i, SvOption* table, char** out,
               int32_t& outCount, int32_t capacity, int32_t overwrite) {
  // Each letter after the '-' is handled in turn. For example, "-vvq" counts v twice and then
  // handles q.
  for (const char* letter = words[i] + 1; *letter != '\0'; ++letter) {
    SvOption* flag = SvFindFlag(table, *letter);
    if (flag == nullptr) {
      // Unknown letters are passed on one at a time as "-x". So "-ab", with neither letter in the
      // table, yields the two output words "-a" and "-b".
      const char passed[3] = {'-', *letter, '\0'};
      if (!passOn(passed, out, outCount, capacity)) return false;
      continue;
    }
    if ((flag->kind == kSvOptCount && flag->counter == nullptr) ||
        (flag->kind == kSvOptArg && flag->variable == nullptr)) {
      sv::errorLine(std::string("Zero address for Flag Argument ") + *letter);
      return false;
    }
    if (flag->kind == kSvOptCount) {
      // With overwrite (the command line), each occurrence adds one, so -vv gives 2. Without it
      // (the rc file), a counter still at 0 becomes 1 and a nonzero one is kept, so the command
      // line wins.
      if (overwrite) {
        ++*flag->counter;
      } else if (*flag->counter == 0) {
        *flag->counter = 1;
      }
      continue;
    }
    if (i + 1 >= count || words[i + 1] == nullptr) {
      sv::errorLine("Argument Flag without argument");
      return false;
    }
    ++i;
    // Without overwrite, a variable that already holds a string keeps it.
    if (overwrite || *flag->variable == nullptr) replace(*flag->variable, words[i]);
    break;  // the rest of the group is ignored after a flag with an argument
  }
  return true;
}

// SvConfigure uses this count to bound its expansion passes.
int32_t symbolCount(SvOption* table) {
  int32_t n = 0;
  forEach(table, [&n](SvOption& o) { n += isSymbol(o) ? 1 : 0; });
  return n;
}

// Step 9 of the configuration: SVOBIN in front of PATH, once.
void prefixPath() {
  const char* path = SvGetenv("PATH");
  // An unset or empty PATH is left alone, and so is a PATH when SVOBIN is unset or empty.
  if (path == nullptr || *path == '\0') return;
  std::string oldPath = path;
  const char* bin = SvGetenv("SVOBIN");
  if (bin == nullptr || *bin == '\0') return;
  std::string prefix = std::string(bin) + ":";
  // This makes repeated calls harmless. With SVOBIN=/opt/b and PATH=/opt/b:/usr/bin, PATH already
  // begins with "/opt/b:" and is not changed.
  if (oldPath.compare(0, prefix.size(), prefix) == 0) return;
  vSvSetenv("PATH=%s%c%s", bin, ':', oldPath.c_str());
}

}  // namespace

SvOption* SvInstalledTable() { return installed(); }

void SvInstallTable(SvOption* table) { installed() = table; }

// The scan is linear and the first symbol with that name wins, so a later duplicate is never
// found. A null name answers nullptr.
SvOption* SvFindSymRec(SvOption* table, const char* name) {
  if (name == nullptr) return nullptr;
  SvOption* found = nullptr;
  forEach(table, [&](SvOption& o) {
    if (found == nullptr && isSymbol(o) && std::strcmp(o.name, name) == 0) found = &o;
  });
  return found;
}

const char* SvFindSymbol(SvOption* table, const char* name) {
  SvOption* rec = SvFindSymRec(table, name);
  return rec ? rec->value : nullptr;
}

// Only the first character of the name is compared, so a flag named "verbose" answers to 'v'. The
// first matching record shadows any later one with the same letter.
SvOption* SvFindFlag(SvOption* table, int letter) {
  SvOption* found = nullptr;
  forEach(table, [&](SvOption& o) {
    if (found == nullptr && (o.kind == kSvOptCount || o.kind == kSvOptArg) && o.name != nullptr &&
        o.name[0] == static_cast<char>(letter)) {
      found = &o;
    }
  });
  return found;
}

int32_t SvSetSymbol(SvOption* table, const char* value, const char* name, int32_t overwrite) {
  SvOption* rec = SvFindSymRec(table, name);
  if (rec == nullptr) return 0;
  // The answer is 1 even when an existing value is kept because OVERWRITE is 0.
  if (rec->value == nullptr || overwrite) replace(rec->value, value);
  return 1;
}

int32_t SvScanArgs(int32_t count, const char* const* words, SvOption* table, char** out, int32_t outCount,
                   int32_t capacity, int32_t overwrite) {
  for (int32_t i = 0; i < count; ++i) {
    const char* word = words[i];
    if (word == nullptr) continue;
    // Words beginning with "--" are passed on whole and never parsed as flag groups.
    if (word[0] == '-' && word[1] == '-') {
      if (!passOn(word, out, outCount, capacity)) return -1;
      continue;
    }
    // A lone "-" has no letters, so scanFlags consumes it without adding any output word.
    if (word[0] == '-') {
      if (!scanFlags(count, words, i, table, out, outCount, capacity, overwrite)) return -1;
      continue;
    }
    // A NAME=value word is taken only when NAME is a symbol of the table. Otherwise, for example
    // FOO=1 with no symbol FOO, the whole word goes to the output.
    if (const char* eq = std::strchr(word, '=')) {
      // The name ends at the first '=': "A=b=c" sets symbol A to "b=c".
      std::string name(word, static_cast<std::size_t>(eq - word));
      if (SvOption* symbol = SvFindSymRec(table, name.c_str())) {
        if (overwrite || symbol->value == nullptr) {
          replace(symbol->value, eq + 1);
          // An accepted value is also put into the process environment, but only when it was
          // actually stored.
          SvPutenv(name.c_str(), eq + 1);
        }
        continue;
      }
    }
    if (!passOn(word, out, outCount, capacity)) return -1;
  }
  // The count includes the OUTCOUNT words that were already present on entry.
  return outCount;
}

int32_t SvArgsFromRc(const char* path, const char* name, SvOption* table, char** out, int32_t outCount,
                     int32_t capacity) {
  const char* found = SvFindFileRcs(name, path);
  // A missing or unopenable rc file is not an error; the output is left as it was.
  if (found == nullptr) return outCount;
  SvRcsFile* reader = SvRcsOpen(found, "r");
  if (reader == nullptr) return outCount;
  std::vector<std::string> collected;
  std::vector<char> line(kSvRcLine);
  bool full = false;
  while (!full && SvRcsGetls(line.data(), kSvRcLine, reader, kSvJoinDrop) != 0) {
    // A line starting with '#' is skipped. Within a line, the first word starting with '#' ends
    // that line's words, so trailing comments are dropped.
    if (line[0] == '#') continue;
    char** words = nullptr;
    int32_t n = SvWords(line.data(), &words);
    for (int32_t k = 0; k < n && words[k][0] != '#'; ++k) {
      // The total over the whole file is capped at kSvRcMaxWords. On reaching it, reading stops,
      // but the words collected so far are still scanned.
      if (collected.size() >= static_cast<std::size_t>(kSvRcMaxWords)) {
        sv::errorLine("To many arguments from rc file");
        full = true;
        break;
      }
      collected.emplace_back(words[k]);
    }
    SvFreeWords(words);
  }
  SvRcsClose(reader);
  std::vector<const char*> pointers;
  // The pointers stay valid because COLLECTED outlives the SvScanArgs call below.
  for (const std::string& w : collected) pointers.push_back(w.c_str());
  // Overwrite is 0, so rc-file words never replace values already set by the command line.
  return SvScanArgs(static_cast<int32_t>(pointers.size()), pointers.data(), table, out, outCount, capacity, 0);
}

int32_t SvHandleEnvir(SvOption* symbol, SvOption* table) {
  if (symbol == nullptr || symbol->value == nullptr) return 0;
  // The value is worked on as a copy because it is replaced as a whole at the end.
  const std::string in = symbol->value;
  std::string out;
  int32_t replaced = 0;
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t dollar = in.find('$', i);
    if (dollar == std::string::npos) {
      out.append(in, i, std::string::npos);
      break;
    }
    out.append(in, i, dollar - i);
    // A '$' at the very end is kept as a literal character.
    if (dollar + 1 >= in.size()) {
      out += '$';
      break;
    }
    char open = in[dollar + 1];
    std::string name;
    if (open == '(' || open == '{') {
      char close = open == '(' ? ')' : '}';
      std::size_t end = in.find(close, dollar + 2);
      if (end == std::string::npos) {
        sv::errorLine(std::string("SvHandleEnvir Missing ") + close + " in " + in);
        // After a missing bracket the symbol's value is left unchanged and 0 is answered.
        return 0;
      }
      name = in.substr(dollar + 2, end - dollar - 2);
      i = end + 1;
    } else {
      // An unbracketed reference is exactly one character. "$AB" looks up symbol A, and B stays
      // literal text.
      name = in.substr(dollar + 1, 1);
      i = dollar + 2;
    }
    SvOption* ref = SvFindSymRec(table, name.c_str());
    if (ref != nullptr && ref->value != nullptr) {
      out += ref->value;
      ++replaced;
    } else {
      // An unresolved name is written as ${name} and is not counted. For example, "$X" with X
      // unset becomes "${X}", and a later pass can still resolve it.
      out += "${" + name + "}";
    }
  }
  replace(symbol->value, out.c_str());
  return replaced;
}

void SvPrintConfig(std::FILE* out) {
  if (out == nullptr) return;
  SvOption* table = installed();
  printLine(out, "Active Configuration symbols:");
  forEach(table, [out](SvOption& o) {
    if (!isSymbol(o)) return;
    // An unset symbol prints as {NULL}.
    printLine(out, std::string("  ") + o.name + " = \"" + (o.value ? o.value : "{NULL}") + "\"");
  });
  printLine(out, "Active Configuration flags:");
  forEach(table, [out](SvOption& o) {
    if (o.name == nullptr) return;
    // Only counters that are nonzero and argument variables that hold a string are listed.
    if (o.kind == kSvOptCount && o.counter != nullptr && *o.counter != 0) {
      printLine(out, std::string("  -") + o.name + " (count = " + sv::number(*o.counter) + ")");
    } else if (o.kind == kSvOptArg && o.variable != nullptr && *o.variable != nullptr) {
      printLine(out, std::string("  -") + o.name + " " + *o.variable);
    }
  });
}

void SvExportSymbols(SvOption* table) {
  forEach(table ? table : installed(), [](SvOption& o) {
    if (isSymbol(o) && o.value != nullptr) vputenv("%s=%s", o.name, o.value);
  });
}

int32_t SvConfigure(int32_t count, const char* const* words, SvOption* table, const char* rcName,
                    const char* rcPath, char*** out) {
  if (out) *out = nullptr;
  // A negative count or a null WORDS array is treated as no words, leaving just the empty vector.
  if (count < 0 || words == nullptr) count = 0;
  // There is room for every command word plus the rc-file limit, which keeps passOn's capacity
  // check from failing on a full rc file.
  const int32_t capacity = count + kSvRcMaxWords;
  auto** vector = static_cast<char**>(SvMalloc(static_cast<std::size_t>(capacity) * sizeof(char*), SV_TAG("SvArgs")));
  int32_t n = 0;
  vector[0] = nullptr;
  // The program name is copied as is and never scanned.
  if (count >= 1 && words[0] != nullptr) {
    vector[n++] = SvStrdup(words[0]);
    vector[n] = nullptr;
  }
  // A scanning error leaves the configuration undone: the caller hears -1.
  if (count > 1) n = SvScanArgs(count - 1, words + 1, table, vector, n, capacity, 1);
  // The rc file is read only when the command line scanned without error.
  if (n >= 0 && rcName != nullptr) n = SvArgsFromRc(rcPath, rcName, table, vector, n, capacity);
  if (n < 0) {
    SvFreeWords(vector);
    return -1;
  }
  vector[n] = nullptr;
  // The vector is shrunk to the words plus the closing nullptr.
  vector = static_cast<char**>(SvReallocX(vector, static_cast<std::size_t>(n + 1) * sizeof(char*), SV_TAG("SvArgs")));
  // The table is installed before prefixPath, so its SvGetenv calls can see the table's symbols.
  SvInstallTable(table);

  // Values come in this order: command line, rc file, environment, registry, default. Each later
  // source fills only symbols that are still unset.
  forEach(table, [](SvOption& o) {
    if (!isSymbol(o) || o.value != nullptr) return;
    if (const char* v = env::get(o.name)) {
      replace(o.value, v);
    } else if (const char* r = SvGetRegistry(o.name)) {
      replace(o.value, r);
    }
  });
  SvRegClose();

  forEach(table, [](SvOption& o) {
    // Defaults fill only flag variables and symbols that every earlier source left empty.
    if (o.kind == kSvOptArg && o.variable != nullptr && *o.variable == nullptr && o.defaultValue != nullptr) {
      *o.variable = SvStrdup(o.defaultValue);
    } else if (isSymbol(o) && o.value == nullptr && o.defaultValue != nullptr) {
      o.value = SvStrdup(o.defaultValue);
    }
  });

  // Values that refer to themselves, directly or round a cycle, never settle: after one
  // pass more than there are symbols they are left as they stand.
  const int32_t passes = symbolCount(table) + 1;
  // Passes stop as soon as one replaces nothing. For example, with A="$B" and B="x", pass 1 makes
  // A "x", pass 2 replaces nothing, and the loop ends.
  for (int32_t pass = 0; pass < passes; ++pass) {
    int32_t replaced = 0;
    forEach(table, [&](SvOption& o) {
      if (isSymbol(o) && o.value != nullptr && std::strchr(o.value, '$') != nullptr) {
        replaced += SvHandleEnvir(&o, table);
      }
    });
    if (replaced == 0) break;
  }

  // File-valued symbols are searched only after expansion, so the search uses the expanded name. A
  // value whose file is not found is kept.
  forEach(table, [](SvOption& o) {
    if (!isSymbol(o) || o.value == nullptr || o.searchPath == nullptr) return;
    if (const char* file = SvFindFileRcs(o.value, o.searchPath)) replace(o.value, file);
  });

  prefixPath();
  // Without OUT the vector is freed, but the count is still answered.
  if (out) {
    *out = vector;
  } else {
    SvFreeWords(vector);
  }
  return n;
}

}  // namespace kvr
