#pragma once
// A loopback port that nobody listens on: bound once to learn a free number, then released.

#include <QHostAddress>
#include <QTcpServer>

namespace zel::test {

inline quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace zel::test
