// The page-size setters of the list screens: each sets how many list items one page shows.
#include "Mmi/menus/callbacks.h"
#include "Mmi/put/entry_family.h"
#include "Mmi/value_format.h"

void Set_per_page_to_2() { flds_per_page = 2; }
void Set_per_page_to_3() { flds_per_page = 3; }
void Set_per_page_to_4() { flds_per_page = 4; }
void Set_per_page_to_5() { flds_per_page = 5; }
void Set_per_page_to_6() { flds_per_page = 6; }
void Set_per_page_to_7() { flds_per_page = 7; }
void Set_per_page_to_8() { flds_per_page = 8; }
void Set_per_page_to_9() { flds_per_page = 9; }
void Set_per_page_to_10() { flds_per_page = 10; }
void Set_per_page_to_12() { flds_per_page = 12; }
void Set_per_page_to_13() { flds_per_page = 13; }
void Set_per_page_to_15() { flds_per_page = 15; }
void Set_per_page_to_16() { flds_per_page = 16; }
