// The page count of the current screen, in its least form: plain storage that the entry
// functions of paged screens set (`total_pages`, 0 none) and the page hints read. The engine's
// own paging replaces this file.
#pragma once

#include <cstdint>

extern int32_t total_pages;
