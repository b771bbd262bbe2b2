// The change hooks of the login parameters: the level of a connection and who is logged in on
// it.
#pragma once

#include "Database/engine_types.h"

// syst_auth_level: a connection set to 7 (view only) has nobody logged in any more: its
// syst_auth_acct_level element is cleared. Returns 0.
int Syst_auth_level_hook(param_change_ctx* ctx);
// syst_auth_acct_level (user slot x 256 + account position, per connection): 0 logs the
// connection out; another value logs it in unless another partner connection is logged in
// (status 6), sets its level to the slot less one, records the login in the audit user table
// and writes the entry head into the audit ring.
int Syst_auth_acct_level_hook(param_change_ctx* ctx);
