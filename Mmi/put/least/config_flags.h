// Flags that the configuration screens' entry functions set and other screens read, in their
// least form: plain storage until their owners keep them.
#pragma once

#include <cstdint>

// 1 while the compressor-step output screen is being configured.
extern uint8_t enabStepCnfg;
// When set, the generic-device screens offer to retrieve the device's configuration.
extern uint8_t ask_upload;
