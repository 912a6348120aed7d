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

#include "runtime/ftext.h"

namespace kvr {

struct ReplyB {
  static constexpr int32_t kLength = 255;

  std::array<char, kLength> reply = blank();
  std::array<char, kLength> prompt = blank();

  FText replyText() { return FText(reply.data(), kLength); }
  FText promptText() { return FText(prompt.data(), kLength); }
  std::string_view replyView() const { return {reply.data(), kLength}; }
  std::string_view promptView() const { return {prompt.data(), kLength}; }

 private:
  static constexpr std::array<char, kLength> blank() {
    std::array<char, kLength> a{};
    a.fill(' ');
    return a;
  }
};

static_assert(offsetof(ReplyB, prompt) == ReplyB::kLength);

// REPLYB, read-only: the runtime writes the block through its object (runtime/own/replyb.h).
extern const ReplyB& REPLYB;

// Takes LINE as the console's reply: its first 255 characters, blank-padded.
void setConsoleReply(std::string_view line);

// Blanks the console's reply.
void clearConsoleReply();

}  // namespace kvr
