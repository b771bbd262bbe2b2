// The access check of every action that a key or a dialog starts.
//
// What a line does when the user commits it is its put function, and every put function is
// called through one place (Call_puf). A put function reaches one of three things:
//   - changes: something that outlives what is shown: a setting, a device or its node, a log
//     entry or an acknowledgement, a message to another unit, a reset, a file;
//   - view: only what is shown: the line or element selected, the page, the sort or view of a
//     list, the screen to go to, leaving a screen or closing a dialog;
//   - open: logging in or out and the display language, which every user may change.
// A put that changes something runs only for a logged-in user whom the access table lets
// change the screen (or the open dialog) he stands on (Check_screen_access, kept by the screen
// build in screen_access_result), or on a screen whose own rule lets every user change it
// (screen_open_to_all: the manual defrost while the site allows it). A refused put function is not called, so nothing is written,
// sent or reset: the message line says why ("Access Denied! Improper authorization.") and a
// user who is not logged in gets the login dialog. What only shows and what is open run for
// every user.
#pragma once

#include <cstdint>

#include "Mmi/moi.h"

struct screen_field;

enum class put_reach : uint8_t { changes, view, open };

// What the put function puf reaches on a line of parameter pnum (the generic writes reach
// what their line's parameter holds). An id outside the put family, or one without a member,
// calls nothing and so reaches only the view. Defined with the put family
// (Mmi/put/put_reach.cpp).
put_reach Put_reach(mmi_object_id puf, uint16_t pnum);

// Why the put function puf may not run now for line f: 0 when it may, else the phrase that
// says why (the screen's access result, or "Access Denied! Improper authorization." for a user
// not logged in).
uint16_t Put_refusal(mmi_object_id puf, const screen_field& f);

// Tells the user that a put was refused for the reason phrase; a user who is not logged in is
// also given the login dialog (as function key 2 asked for by a refused key).
void Refuse_put(uint16_t phrase);

// Puts refused since the start (a count for diagnostics and tests).
extern uint32_t put_refusals;
