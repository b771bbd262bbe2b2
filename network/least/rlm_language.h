// Least form of the remote data interface's language: the one-byte language of the request being
// served. Nothing sets it yet; it stays 0 (English).
#pragma once

#include <cstdint>

extern uint8_t rlm_lang;
