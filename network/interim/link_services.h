// The services of the unit links that the kernel calls before the link layer exists.
//
// This is the least working form: the pending block of parameter changes is not built yet, so
// there is never anything to send. The link layer replaces this file with the real queue.
#pragma once

// Sends the pending parameter-change block to the peer unit, or discards it while fewer than
// two units are connected, and empties it.
void Flush_param_changes();
