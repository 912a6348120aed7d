// SPDX-License-Identifier: MIT
#include "runtime/hostcb.h"

#include <string_view>

#include "platform/cmdline.h"
#include "platform/fmtedit.h"
#include "platform/unitio.h"
#include "runtime/console.h"
#include "runtime/own/console.h"

namespace kvr {

// Filled by the writing road alone (dbinterface/own/hooks.h).
LineHooks gLineHooks;

namespace {

// Both observer slots start empty, so the observe helpers do nothing until a test installs one; a
// new set replaces the old observer.
LineWriterObserver gObserver = nullptr;
HostCommandObserver gCommandObserver = nullptr;

void observe(HostCommand callback, int32_t position, int32_t code, FText first, FText second,
             FText third) {
  if (gCommandObserver != nullptr) gCommandObserver(callback, position, code, first, second, third);
}

void observe(LineWriter writer, int32_t flag, FText text) {
  if (gObserver != nullptr) gObserver(writer, flag, text);
}

// One list-directed record of TEXT up to its last non-blank character. A failed write
// is not reported: the writers have no status.
void writeLine(FText text) {
  std::string_view line = text.view().substr(0, static_cast<size_t>(text.trimmedLength()));
  // A line that a guest takes stops here and never reaches the console output unit as well.
  if (lineTaken(OutLine{.text = line})) return;
  io::writeRecord(gConsole.outputUnit, fmt::listDirected({line}));
}

}  // namespace

// With no hook installed this answers false, so every line falls through to the caller's own
// output.
bool lineTaken(const OutLine& line) { return gLineHooks.line != nullptr && gLineHooks.line(line); }

void WRTLIN(int32_t flag, FText text) {
  // The observer sees the line before the hook or the unit does, so a test sees it even when a
  // guest takes the line.
  observe(LineWriter::WRTLIN, flag, text);
  writeLine(text);
}

void WRTLN1(int32_t flag, FText text) {
  observe(LineWriter::WRTLN1, flag, text);
  writeLine(text);
}

void WRTLN8(int32_t flag, FText text) {
  observe(LineWriter::WRTLN8, flag, text);
  writeLine(text);
}

// Unlike the three line writers, the message hook only notifies the observer and writes nothing.
void HCMSG(int32_t flag, FText text) { observe(LineWriter::HCMSG, flag, text); }

void HCCMD1(FText command) { observe(HostCommand::HCCMD1, 0, 0, command, {}, {}); }
void HCCMD2(FText command) { observe(HostCommand::HCCMD2, 0, 0, command, {}, {}); }
void HCCMD3(FText command, int32_t position, FText second) {
  observe(HostCommand::HCCMD3, position, 0, command, second, {});
}
void HCDLG(int32_t position, int32_t code, FText command, FText rest, FText pick) {
  observe(HostCommand::HCDLG, position, code, command, rest, pick);
}
// HCWIN and HCDSP leave every argument as it was.
void HCWIN(int32_t&, int32_t&) {}
void HCDSP(int32_t, int32_t) {}

// Only reorders the arguments into HCDSP's (displayCode, viewport) list, so with HCDSP empty
// nothing happens.
void HCDSPF(int32_t viewport, int32_t displayCode) { HCDSP(displayCode, viewport); }

// STATUS is the only argument written.
void RESHST(int32_t&, int32_t&, FText, FText, FText, int32_t&, int32_t& status) { status = 1; }

int32_t ARGNUM() {
  const auto& args = commandLine();
  // Arguments {"prog", "-x"} answer 1; an empty list answers 0 rather than -1.
  return args.empty() ? 0 : static_cast<int32_t>(args.size()) - 1;
}

void ARGGET(int32_t n, FText text) {
  const auto& args = commandLine();
  // Any N outside 0..size-1, negative included, blanks the whole of TEXT instead of leaving its
  // old contents.
  if (n < 0 || n >= static_cast<int32_t>(args.size())) {
    text.fill(' ');
    return;
  }
  text.assign(args[static_cast<size_t>(n)]);
}

int32_t PRGNAM(FText a, FText b, int32_t& i1, int32_t& i2, int32_t& i3, int32_t& i4,
               int32_t& i5, int32_t&) {
  a.assign("NEUTRAL");
  b.fill(' ');
  i1 = i2 = i3 = i4 = i5 = 0;
  return 1;
}

void setLineWriterObserver(LineWriterObserver observer) { gObserver = observer; }

void setHostCommandObserver(HostCommandObserver observer) { gCommandObserver = observer; }

}  // namespace kvr
