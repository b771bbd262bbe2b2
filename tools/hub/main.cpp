// The link hub program: routes unit messages between the running instances of this user. The
// first instance that needs it starts it; it ends when the last instance has gone. Its lines go
// to "hub.log" in the link folder.
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/link_socket.h"
#include "platform/loop.h"
#include "tools/hub/hub.h"

int main(int argc, char** argv)
{
    std::string reason;
    const std::string dir = platform::Link_runtime_dir(reason);
    if (dir.empty()) {
        std::fprintf(stderr, "win38_hub: ERROR: %s\n", reason.c_str());
        return 1;
    }
    // Started by an instance, the hub must not hold on to that instance's terminal or pipes.
    const bool foreground = argc > 1 && std::string(argv[1]) == "--foreground";
    if (!foreground) {
        // A session of its own: a signal meant for the instance that started it (Ctrl-C on its
        // terminal, the end of its process group) must not end the hub of every instance.
        setsid();
        const std::string log = dir + "/hub.log";
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (in >= 0) dup2(in, 0);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        setvbuf(stderr, nullptr, _IOLBF, 0);
    }
    platform::Loop_init(platform::Clock_mode::real);
    hub::Hub_options options;
    options.dir = dir;
    if (!hub::Hub_start(options, reason)) {
        std::fprintf(stderr, "win38_hub: %s\n", reason.c_str());
        return 0;
    }
    const int code = platform::Run();
    hub::Hub_stop();
    return code;
}
