// Least form of the file-management listings: the listing is left as it is (no files are
// listed until the file-management screens are built).
#include "Mmi/least/dir_result.h"

void Fill_dir_result() {}
void Fill_dir_result_details(const char*) {}
