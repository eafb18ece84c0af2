/*
 * Implements the duel's TCP link: a listening server that keeps one accepted peer at a time, and a
 * client socket for joining, both created as children of the link. Either socket's readyRead goes
 * to OnRead, which passes the bytes through TakeReceivedMessages with pendingFixed_ holding a
 * start or turn message cut across reads, queues the whole messages in received_ and emits
 * textReceived. Connection events set IsServer and MyTurn in the shared GameState before their
 * signal, so handlers already see which side moves first. SendToPeer picks its socket by IsServer,
 * and every disconnect clears pendingFixed_.
 */
#include "duel/peerlink.h"

#include "core/hostaddress.h"
#include "duel/codec.h"
#include "duel/dispatch.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>

namespace zel {

namespace {

// The operating system's error number for what Qt reports, for the socket layer's text.
int OsErrorNumber(QAbstractSocket::SocketError error) {
    // Gives the socket error texts an errno value; any error not listed here reports EIO.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return ECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError:
        return ECONNRESET;
    case QAbstractSocket::HostNotFoundError:
        return EHOSTUNREACH;
    case QAbstractSocket::SocketAccessError:
        return EACCES;
    case QAbstractSocket::SocketTimeoutError:
        return ETIMEDOUT;
    case QAbstractSocket::NetworkError:
        return ENETUNREACH;
    case QAbstractSocket::AddressInUseError:
        return EADDRINUSE;
    default:
        return EIO;
    }
}

bool IsDottedIPv4(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255) {
            return false;
        }
    }
    return true;
}

} // namespace

PeerLink::PeerLink(GameState& g, quint16 port, QObject* parent)
    : QObject(parent), g_(g), port_(port), server_(new QTcpServer(this)), client_(new QTcpSocket(this)) {
    connect(server_, &QTcpServer::newConnection, this, &PeerLink::OnNewConnection);
    connect(client_, &QTcpSocket::connected, this, [this] {
        // The joining side moves second; the flag is cleared before the signal so its handlers see
        // it.
        g_.MyTurn = false;
        emit joinConnected();
    });
    connect(client_, &QTcpSocket::disconnected, this, [this] {
        // A fragment left by the ended connection must not be glued before the next connection's
        // first bytes.
        pendingFixed_.clear();
        emit joinDisconnected();
    });
    connect(client_, &QTcpSocket::readyRead, this, [this] { OnRead(client_); });
    connect(client_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A peer that goes away mid-duel is a disconnect, not an error; a join that fails is.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            return;
        }
        emit socketError(QStringLiteral("Asynchronous socket error %1").arg(OsErrorNumber(error)));
    });
}

PeerLink::~PeerLink() {
    // Tear down quietly: no events into a client that is going away.
    server_->disconnect(this);
    client_->disconnect(this);
    if (hostConnection_) {
        hostConnection_->disconnect(this);
    }
}

quint16 PeerLink::ListeningPort() const {
    return server_->isListening() ? server_->serverPort() : 0;
}

PeerLink::State PeerLink::LinkState() const {
    // Connected takes precedence: a listening server with a live peer reports Connected, and a
    // client that is looking up or connecting reports Joining even while the server also listens.
    if ((hostConnection_ && hostConnection_->state() == QAbstractSocket::ConnectedState) ||
        client_->state() == QAbstractSocket::ConnectedState) {
        return State::Connected;
    }
    if (client_->state() != QAbstractSocket::UnconnectedState) {
        return State::Joining;
    }
    return server_->isListening() ? State::Hosting : State::Idle;
}

bool PeerLink::HostDuel() {
    if (server_->isListening()) {
        return true;
    }
    // Binds on every IPv4 interface only. On failure the error text names the DuelPort setting and
    // the setcap remedy for low ports.
    if (!server_->listen(QHostAddress::AnyIPv4, port_)) {
        emit socketError(QStringLiteral("Не удаётся открыть порт дуэли %1: %2. Выберите другой порт в настройке "
                                        "DuelPort файла zelluria.ini или разрешите программе занимать нижние "
                                        "порты (setcap cap_net_bind_service=+ep).")
                             .arg(port_)
                             .arg(server_->errorString()));
        return false;
    }
    return true;
}

bool PeerLink::JoinDuel(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        emit socketError(QStringLiteral("No address specified"));
        return false;
    }
    // Only dotted IPv4 gets through, so a host name never reaches connectToHost and no lookup
    // runs.
    if (!IsDottedIPv4(trimmed)) {
        emit socketError(QStringLiteral("«%1» не адрес IPv4: введите четыре числа через точку").arg(trimmed));
        return false;
    }
    // A repeated call while connecting or connected leaves the socket alone and still reports
    // success.
    if (client_->state() != QAbstractSocket::UnconnectedState) {
        return true; // already joining or joined
    }
    client_->connectToHost(QHostAddress(trimmed), port_);
    return true;
}

void PeerLink::CloseDuelLink() {
    // Closing the server stops new connections but keeps the accepted one, which is closed next.
    server_->close();
    // A graceful close lets the last turn message, written just before, reach the peer.
    if (hostConnection_) {
        hostConnection_->disconnectFromHost();
    }
    switch (client_->state()) {
    case QAbstractSocket::ConnectedState:
        client_->disconnectFromHost();
        break;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        // Lookup or connecting has nothing to flush, so abort drops the attempt at once.
        client_->abort();
        break;
    default:
        break; // already closing (still flushing the last message) or closed
    }
}

void PeerLink::SendToPeer(const std::string& text) {
    // The QPointer reads as null once the accepted socket has been deleted, which the null test
    // catches.
    QTcpSocket* socket = g_.IsServer ? hostConnection_.data() : client_;
    if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState || text.empty()) {
        return;
    }
    // A negative result means the write failed at once; the connection is then aborted.
    if (socket->write(text.data(), static_cast<qint64>(text.size())) < 0) {
        emit socketError(QStringLiteral("Windows socket error: %1 (%2), on API 'send'")
                             .arg(socket->errorString())
                             .arg(OsErrorNumber(socket->error())));
        socket->abort();
    }
}

std::string PeerLink::TakeReceived() {
    // An empty queue yields an empty string.
    if (received_.empty()) {
        return {};
    }
    std::string text = std::move(received_.front());
    received_.pop_front();
    return text;
}

QString PeerLink::LocalAddress() {
    const std::string address = MachineAddress();
    return address.empty() ? QStringLiteral("127.0.0.1") : QString::fromStdString(address);
}

void PeerLink::OnNewConnection() {
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (hostConnection_ && hostConnection_->state() == QAbstractSocket::ConnectedState) {
            // One duel at a time: a second peer is turned away and the running duel is untouched.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A previous connection that is no longer connected is replaced; deleteLater defers its
        // deletion past any of its signals still running.
        if (hostConnection_) {
            hostConnection_->deleteLater();
        }
        hostConnection_ = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // A replaced socket's late disconnect must not clear IsServer or pendingFixed_ for the
            // current duel.
            if (socket != hostConnection_) {
                return;
            }
            g_.IsServer = false;
            pendingFixed_.clear();
            emit hostDisconnected();
            socket->deleteLater();
        });
        // The host moves first; both flags are set before hostConnected.
        g_.IsServer = true;
        g_.MyTurn = true;
        emit hostConnected();
    }
}

void PeerLink::OnRead(QTcpSocket* socket) {
    // readAll takes whatever is buffered, which may hold several messages or part of one; Queue
    // restores the boundaries.
    const QByteArray bytes = socket->readAll();
    if (!bytes.isEmpty()) {
        Queue(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

void PeerLink::Queue(const std::string& bytes) {
    // An unfinished start or turn message at the end stays in pendingFixed_ until the next read
    // completes it.
    std::vector<std::string> parts = TakeReceivedMessages(pendingFixed_, bytes);
    for (auto& part : parts) {
        received_.push_back(std::move(part));
    }
    // One signal per read, however many messages it queued.
    if (!parts.empty()) {
        emit textReceived();
    }
}

} // namespace zel
