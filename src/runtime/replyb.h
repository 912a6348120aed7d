// SPDX-License-Identifier: MIT
// REPLYB: the reply buffer of the console, 255 characters, which receives the line read
// by a prompt (opcode 21 and MENPRM). The prompt text of opcode 21 lies directly after
// it, in the same block. The runtime keeps it; the console's readers on the plot floor
// hand their line over with setConsoleReply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/owned.h"
#include "runtime/ftext.h"

namespace kvr {

struct ReplyB {
  static constexpr int32_t kLength = 255;

  std::array<char, kLength> reply = blank();
  std::array<char, kLength> prompt = blank();

  FText replyText() { return FText(reply.data(), kLength); }
  FText promptText() { return FText(prompt.data(), kLength); }

 private:
  static constexpr std::array<char, kLength> blank() {
    std::array<char, kLength> a{};
    a.fill(' ');
    return a;
  }
};

static_assert(offsetof(ReplyB, prompt) == ReplyB::kLength);

// What the other floors read of REPLYB: the reply and the prompt, each copied into the
// caller's array (REPLYB.reply.copyTo(line)).
template <> struct SeenOutside<ReplyB, Floor::Runtime> : BlockReads<ReplyB, Floor::Runtime> {
  KVR_SEEN(reply);
  KVR_SEEN(prompt);
};

// The block, and REPLYB, the name it is used by: writable in the runtime's code, seen
// through the view above by every other floor.
static constexpr UsualName<ReplyB, Floor::Runtime> REPLYB = usualName<ReplyB, Floor::Runtime>();

// Takes LINE as the console's reply: its first 255 characters, blank-padded.
void setConsoleReply(std::string_view line);

// Blanks the console's reply.
void clearConsoleReply();

}  // namespace kvr
