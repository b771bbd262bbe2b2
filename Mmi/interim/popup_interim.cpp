// The one pop-up list record (closed until an editor places it).
#include "Mmi/interim/popup_interim.h"

popup_list_rec popup_list{};
