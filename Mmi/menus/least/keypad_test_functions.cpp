// The keypad test's get function.
#include "Mmi/menus/least/keypad_test_functions.h"

#include "Mmi/painter.h"
#include "Mmi/status_line.h"

void Get_keypad_test()
{
    text_artwork = ARTWORK_KEYPAD_TEST;
    test_process_keys = 1;
}
