// SPDX-License-Identifier: MIT
// Builds the assembly ASSEMBLY of the component models COMPONENT... that stand in the
// current directory, each placed as it is (no transformation), as a host's build run does:
// the road started and ended through the exported routines, the model header with the
// build opcode, and the component records behind it, which no record routine writes, put
// on the header's stream with TMPWRT. Arguments: the assembly's name, then the components'
// names. The messages go to build.msg. Ends with status 1, saying why, when the build
// does not answer 0.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dbinterface/direcs.h"
#include "dbinterface/tmpstream.h"
#include "kvr7dbio.h"
#include "runtime/codtxt.h"

namespace {

constexpr int32_t kMessageUnit = 20;
constexpr int32_t kStreamUnit = 31;  // the first temporary unit: stream 1
constexpr int32_t kStream = 1;
constexpr int32_t kBuildOpcode = 3;
constexpr int32_t kModelKey = 1;
constexpr int32_t kNameCodes = 20;

// TEXT of LENGTH characters, blank-padded, as the exported routines take it.
std::vector<char> padded(const std::string& text, std::size_t length) {
  std::vector<char> out(length, ' ');
  std::memcpy(out.data(), text.data(), std::min(text.size(), length));
  return out;
}

int32_t openUnit(int32_t unit, const std::string& name) {
  std::vector<char> fname = padded(name, KVR_OPNTLDBF_FNAME_LENGTH);
  // A scratch file for no name, else a new formatted file.
  int32_t imode = name.empty() ? 0 : 2, istat = name.empty() ? 2 : 1, iform = name.empty() ? 1 : 2;
  int32_t iacces = 1, irecl = 0, iostat = -1;
  dll_opntldbf(&unit, &imode, fname.data(), &istat, &iform, &iacces, &irecl, &iostat);
  return iostat;
}

// The component record of NAME: the tag, the name's 20 character codes, no transformation.
std::vector<int32_t> componentRecord(const std::string& name) {
  std::vector<int32_t> r = {kvr::kTagRecord};
  for (int32_t k = 0; k < kNameCodes; ++k) {
    r.push_back(kvr::codeOf(
        static_cast<std::size_t>(k) < name.size() ? name[static_cast<std::size_t>(k)] : ' '));
  }
  r.push_back(0);
  return r;
}

int32_t build(const std::string& assembly, const std::vector<std::string>& components) {
  int32_t units[2] = {kStreamUnit, kStreamUnit + 1};
  int32_t code = openUnit(kMessageUnit, "build.msg");
  for (int32_t unit : units) {
    if (code == 0) code = openUnit(unit, "");
  }
  if (code != 0) return code;
  int32_t luopt = 1, ludb8 = 18, ludb7 = 17, luneu = 22, itfnum = 2, ikeep = 0, nform = 5;
  int32_t lumsg1 = kMessageUnit, lumsg2 = 99, ipgsiz = 2040, ierr = -1;
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  if (ierr != 0) return ierr;
  int32_t arg1 = 0, opened = 0, arg5 = 0;
  std::vector<char> text6 = padded("", KVR_DIDBI_TEXT6_LENGTH);
  std::vector<char> text79 = padded("", KVR_DIDBI_TEXT79_LENGTH);
  dll_didbi(&arg1, &opened, text6.data(), text79.data(), &arg5, &ierr);
  if (ierr != 0) return ierr;

  int32_t key = kModelKey, iopcod = kBuildOpcode, hnumbr = 0, hflag = 0, unit = kStreamUnit;
  float hvalue = 0.0f;
  std::vector<char> hname = padded(assembly, KVR_DIHED2_NAME_LENGTH);
  std::vector<char> htitle = padded("", KVR_DIHED2_HTITLE_LENGTH);
  std::vector<char> htext = padded("", KVR_DIHED2_HTEXT_LENGTH);
  dll_dihed2(&key, &iopcod, hname.data(), &hvalue, &hnumbr, htitle.data(), &hflag, htext.data(),
             &ierr, &unit);
  if (ierr != 0) return ierr;
  for (const std::string& c : components) {
    int32_t flag = -1;
    kvr::TMPWRT(componentRecord(c), kStream, flag);
    if (flag != 0) return 1;
  }
  dll_dilim(&ierr, &unit);
  int32_t stop = -1;
  dll_distp(&stop);
  return ierr != 0 ? ierr : stop;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: build_assembly <assembly> <component>...\n");
    return 1;
  }
  const int32_t code = build(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  if (code != 0) {
    std::fprintf(stderr, "the build of %s answered %d (see build.msg)\n", argv[1],
                 static_cast<int>(code));
    return 1;
  }
  return 0;
}
