// The keypad test's action and get functions.
#include "Mmi/menus/least/keypad_test_functions.h"

#include <cstring>

#include "Mmi/painter.h"
#include "Mmi/status_line.h"

void Clear_test_keys()
{
    std::memset(test_keys, 0, sizeof test_keys);
}

void Get_keypad_test()
{
    text_artwork = ARTWORK_KEYPAD_TEST;
    test_process_keys = 1;
}
