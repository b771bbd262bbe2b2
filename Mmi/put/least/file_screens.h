// The two file screens beside the device-folder listing, in their least form until they are
// built: the device-list management screen and the listing of the web folder. No screen, so
// the lines that lead there leave the user where he is, and no delete takes the web folder.
#pragma once

#include <cstdint>

inline constexpr uint16_t SCN_DEVICE_LIST_MANAGEMENT = 0;   // "Device.lst Management"
inline constexpr uint16_t SCN_WEB_FILE_LISTING = 0;         // "File Management File Listing" of "/User/html/"
