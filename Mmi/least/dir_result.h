// The directory listing of the current user connection, filled for the schedule task.
#pragma once

// Fills octl_dir_result and octl_dir_result_num with the listing of the current connection.
void Fill_dir_result();
// Date, version and flag of one file of that listing (name of at most 20 characters).
void Fill_dir_result_details(const char* name);
