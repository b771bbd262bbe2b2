// The keypad test's own condition and value functions, in their least form.
//
// The menu and value function tables replace this file.
#pragma once

// Action function of the keypad test screen: clears `test_keys`.
void Clear_test_keys();
// Get function of the keypad test field: the painter draws the keypad test and the keys go to
// the test (`text_artwork` := 9, `test_process_keys` := 1).
void Get_keypad_test();
