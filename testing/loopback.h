#pragma once
// Loopback ports for tests, without the race of picking a free number and releasing it before
// use: a refusing port stays bound (and so taken) for as long as the object lives, and a
// headless peer that hosts on port 0 tells the port the system gave it.

#include <QByteArray>
#include <QHostAddress>
#include <QProcess>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zel::test {

// A TCP socket bound to a loopback port the system picks, listening when asked; `port` receives
// the port. Every loopback helper of the tests starts here.
inline int BindLoopback(bool listening, quint16& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && (!listening || ::listen(fd, 8) == 0) &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    return fd;
}

// A loopback port that is bound but never listens: every connect to it is refused, and no
// other process can take it meanwhile.
class RefusingPort {
  public:
    RefusingPort() { fd_ = BindLoopback(false, port_); }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    quint16 Port() const { return port_; }

  private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// Reads the port from the line a hosting zelluria-peer prints once it listens
// ("жду соединения на порту N"); 0 when no such line came within `ms`.
inline quint16 ReadPeerPort(QProcess& peer, int ms) {
    if (!peer.canReadLine() && !peer.waitForReadyRead(ms)) {
        return 0;
    }
    const QByteArray line = peer.readLine().trimmed();
    const qsizetype space = line.lastIndexOf(' ');
    return static_cast<quint16>(line.mid(space + 1).toUInt());
}

} // namespace zel::test
