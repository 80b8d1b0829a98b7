// Whole requests as a client may send them, through the picture server's own handling: the bytes
// go over a loopback connection, since the HTTP library has no way in but its socket.
#include "fuzz/fuzz_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <thread>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    fuzz::Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int port = fuzz::Server().Port();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Millions of short connections use up the loopback's ports (each waits out TIME_WAIT): when
    // connecting fails for that, wait for ports to free rather than call it a fault. Any other
    // failure means the server stopped listening.
    int socket_fd = -1;
    for (int attempt = 0;; ++attempt) {
        socket_fd = socket(AF_INET, SOCK_STREAM, 0);
        if (socket_fd < 0) __builtin_trap();
        if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) break;
        const int why = errno;
        close(socket_fd);
        // EINTR: the fuzzer's own timer signal cut the call short.
        if ((why != EADDRNOTAVAIL && why != EAGAIN && why != EINTR) || attempt > 600) {
            std::fprintf(stderr, "cannot connect to the server: %s\n", std::strerror(why));
            __builtin_trap();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    timeval patience{10, 0};
    setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t wrote = send(socket_fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
    }
    // No more is coming: the server answers what it has and closes.
    shutdown(socket_fd, SHUT_WR);
    char buffer[16384];
    while (recv(socket_fd, buffer, sizeof(buffer), 0) > 0) {
    }
    close(socket_fd);
    fuzz::TrimCollected();
    return 0;
}
