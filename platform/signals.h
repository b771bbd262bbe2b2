// Termination requests from outside (SIGINT, SIGTERM), delivered through the loop.
#pragma once

#include <functional>

namespace platform {

// Calls fn from the loop (never from the signal handler) when the process is asked to end.
// Installing again replaces fn. Call after Loop_init, which drops descriptor watches.
void On_termination_request(std::function<void(int signal_number)> fn);

}  // namespace platform
