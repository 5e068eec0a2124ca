// A loopback port on which nothing listens, for tests of a refused connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A loopback port that refuses every connection: bound but never listening,
// and held while it lives, so that no other program (another copy of the
// tests among them) can take it meanwhile, as it could a port closed again.
class RefusingPort {
  public:
    RefusingPort() {
        holder = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(holder); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port = 0;

  private:
    int holder = -1;
};
