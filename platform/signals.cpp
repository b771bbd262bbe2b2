// Termination signals reach the loop through a self-pipe: the handler only writes the signal
// number to the pipe, and the loop's watch on the read end runs the callback in order with
// every other event. The handler also notices the loop, which polls the pipe only then.
#include "platform/signals.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/loop.h"

namespace platform {

namespace {

int pipe_fds[2] = {-1, -1};
std::function<void(int)> on_request;

void Handler(int sig)
{
    const unsigned char b = static_cast<unsigned char>(sig);
    if (pipe_fds[1] >= 0) {
        [[maybe_unused]] const ssize_t n = write(pipe_fds[1], &b, 1);
    }
    Notice_ready_fd();
}

}  // namespace

void On_termination_request(std::function<void(int)> fn)
{
    on_request = std::move(fn);
    if (pipe_fds[0] < 0) {
        if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
        struct sigaction sa{};
        sa.sa_handler = Handler;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
    }
    Watch_fd_on_notice(pipe_fds[0], [](int fd, bool, bool) {
        unsigned char b = 0;
        while (read(fd, &b, 1) == 1) {
            if (on_request) on_request(b);
        }
    });
}

}  // namespace platform
