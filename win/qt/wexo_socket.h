// The desktop ends of the field-reference editor link and of the clipboard.
//
// The editor connects to a local socket of this instance, "wexo-<pid>" in the runtime folder
// of the link sockets (owner-only), which it finds there as a window would be found by its
// title. Frames both ways: one type byte (1 record, 2 answer), then for a record a
// 32-bit code word and a 32-bit byte count (little-endian) and the bytes, for an answer a
// 32-bit value. Each record the program sends waits for its answer (at most two seconds,
// serving the loop meanwhile). Records from the editor are checked for size before use; a
// malformed frame closes the connection. Only a peer of the same user is served.
#pragma once

#include <string>

struct Shell_services;

// Opens the editor's socket and puts the editor and clipboard services into services.
void Install_wexo_services(Shell_services* services);
// The path of the editor's socket ("" while it is not open).
std::string Wexo_socket_path();
// Closes the socket and any connection.
void Close_wexo_socket();
