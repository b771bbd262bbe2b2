// The link hub: routes unit messages between the running instances of one user.
//
// It serves the services "QRA 47" and "QRA 47" + n (n 1 to 9) on the topic "MsgTopic" from one
// listening socket of the link folder. An instance connects to it as a client and tells who it
// is (mode, unit, the unit it talks to, path, the file of its own listening socket); the hub
// then connects to the instance's own service ("QRC 38", "Win 38" + n) on "MsgTopic". Link
// messages poked by an instance ("QRC 38 Item", "Win 38 Item") are checked and delivered,
// byte for byte, as "Marovel" pokes. Routing follows the pairing: a gateway is paired with the
// controller of the unit it talks to that has the fewest gateways (both are told with a "Unit"
// poke); a gateway's messages go to its controller only, a controller's to its own gateway of
// the destination unit on the link port the message names (a controller serves a gateway of
// one unit on each of its ports; a second gateway of one unit on a port the controller already
// serves it on is not paired with it until that port's gateway has gone). Only a unit that one unpaired gateway alone has is
// reached without a pairing; a message is never passed to another instance of the same unit.
// The connect request of a gateway that waits to be paired is kept and handed to its controller
// when it is paired, so it loads then; one that waits for a port is told at once, with the
// notice its controller refuses a connection with, that no connection is available for it.
// Nothing the hub sends is waited for: each stream has a bounded queue, written as the peer
// takes it; an instance that takes nothing for a second, or lets its queue overflow, is
// dropped with a log line. When an instance leaves (closes, breaks, is dropped) its partners
// are told at once with the end-of-connection notice its link task would have sent, so a
// controller frees the gateway's slot and a gateway ends its connection; a gateway whose
// controller left is never paired with another. When the last instance has gone the hub ends.
// Instances that were running before the hub started are found in the link folder and
// connected to (a controller then connects back); stale socket files are removed.
#pragma once

#include <string>

namespace hub {

struct Hub_options {
    std::string dir;              // the link folder
    bool end_when_empty = true;   // Quit the loop when the last instance has gone
    int first_wait_ms = 10000;    // end when nobody came within this time (0: wait for ever)
};

// Starts serving (the loop must be initialised). False with a reason when another hub serves
// the folder or the socket cannot be made.
bool Hub_start(const Hub_options& options, std::string& reason);
// Closes every conversation and removes the hub's socket.
void Hub_stop();
// The instances known now, and how many link messages were routed and dropped.
int Hub_instance_count();
long Hub_routed_count();
long Hub_dropped_count();

// Where the hub writes its lines (default: standard error).
void Hub_set_log(void (*log)(const char* line));

}  // namespace hub
