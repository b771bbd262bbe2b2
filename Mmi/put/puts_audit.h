// What the access members of the put family share with the other put members.
#pragma once

// Refuses the operation of the served line: its link := 0, the message line shows "Access
// Denied! Improper authorization." and key code 2 (F2) is posted to the user-interface task,
// which opens the login dialog with that reason on its message line.
void Deny_access();

// True (and the operation refused as by Deny_access) when the user of the current connection
// is not logged in (access level 7); else false and nothing happens.
bool Deny_if_not_logged_in();

// True when the user of the current connection is not logged in (access level 7): the message
// line then shows "Access Denied! Improper authorization." and the served line's operation is
// left undone; the screen stays. Else false and nothing happens.
bool Refuse_if_not_logged_in();
