// The keypad test's own value function, in its least form.
//
// The menu and value function tables replace this file.
#pragma once

// Get function of the keypad test field: the painter draws the keypad test and the keys go to
// the test (`text_artwork` := 9, `test_process_keys` := 1).
void Get_keypad_test();
