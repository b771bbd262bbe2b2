// The pages of the networked evaporator configuration and its shutdown schedules, in their
// least form until those screens are built: no screen, so the page-forward key stays put.
#pragma once

#include <cstdint>

constexpr uint16_t SCN_EVAP_CONFIG_PAGE = 0;           // "Config 38evap "
constexpr uint16_t SCN_EVAP_SHUTDOWN_PAGE = 0;         // "Config 38evap shutdown"
