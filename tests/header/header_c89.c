/* SPDX-License-Identifier: MIT */
/* The public header compiles on its own as C89. */
#include "kvr7dbio.h"

int kvr_header_c89_text_length(void) { return KVR_DIHED2_NAME_LENGTH; }
