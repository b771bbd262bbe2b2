// Least form of the shared access check of the service commands, until the audit-trail and
// access puts provide it: a user who is not logged in (authorization level 7 on the current
// connection) is refused.
#pragma once

// True (refused) when syst_auth_level of the current connection is 7: the line's link := 0,
// the message line shows "Access Denied! Improper authorization." and key code 2 is posted to
// the user-interface task. Else false, and nothing happens.
bool Deny_if_not_logged_in();
