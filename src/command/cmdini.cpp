// SPDX-License-Identifier: MIT
#include "command/cmdini.h"

#include "command/cmdlin.h"
#include "command/mnuctl.h"
#include "command/own/cmdlin.h"
#include "command/own/mnuctl.h"
#include "command/own/synsta.h"
#include "command/syncmd.h"
#include "command/synsta.h"
#include "runtime/cmdstate.h"
#include "runtime/ftext.h"
#include "runtime/setget.h"

namespace kvr {
namespace {

constexpr int32_t kExpertMenusSetting = 33;  // "ExpertMenus" of section "HCI"
constexpr int32_t kSettingTextLength = 255;

}  // namespace

void CMDINI(int32_t& status) {
  // Set first as the default, so that only an ExpertMenus value of 1 below can replace it.
  gMnuCtl.menuLevel = kMenuLevel;
  gMnuCtl.answerCount = 0;
  status = 0;

  gCmdLin.pending = 0;
  gCmdLin.continuations = 0;
  gMnuCtl.charsPerWord = 1;

  int32_t expert = 0;
  float real = 0.0f;
  // SETGET needs the real and text arguments, but only the integer answer is used here; the text
  // buffer holds up to 255 characters.
  FixedText text(kSettingTextLength);
  SETGET(kExpertMenusSetting, expert, real, text);
  // Any value other than 1 keeps the default level.
  if (expert == 1) gMnuCtl.menuLevel = kExpertMenuLevel;

  gLstVal = {};
  startCommandEcho();
  gSynSta.active = 0;

  int32_t synonymStatus = 0;
  FixedText none(0);
  SYNCMD(kSynonymRead, none, synonymStatus);
}

}  // namespace kvr
