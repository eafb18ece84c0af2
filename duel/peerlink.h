#pragma once
// The duel's TCP link: the listening side and the joining side on the duel port, their
// events, sending, and the queue of received texts. Event-driven on the UI thread (Qt
// Network). What the events change on screens is not ours: we emit signals and the shell
// (or the headless peer) reacts, after the link has set IsServer and MyTurn.

#include "battle/gamestate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <string>

class QTcpServer;
class QTcpSocket;

namespace zel {

inline constexpr quint16 kDefaultDuelPort = 241;

class PeerLink : public QObject {
    Q_OBJECT
  public:
    enum class State { Idle, Hosting, Joining, Connected };

    PeerLink(GameState& g, quint16 port, QObject* parent = nullptr);
    ~PeerLink() override;

    quint16 Port() const { return port_; }
    void SetPort(quint16 port) { port_ = port; }
    // The port the listening socket is bound to (differs from Port() when Port() is 0).
    quint16 ListeningPort() const;
    State LinkState() const;

    // Starts listening on all local addresses; a second call while listening does nothing.
    // Returns false (after emitting socketError) when the port cannot be bound.
    bool HostDuel();
    // Joins a host by dotted IPv4 address; no name lookup.
    bool JoinDuel(const QString& address);
    // Closes the listening socket, its connection and the joining socket, whatever the side.
    void CloseDuelLink();
    // Sends the whole text in one write on the chosen socket; dropped with no open connection.
    void SendToPeer(const std::string& text);

    // Received texts, one entry per message, oldest first.
    bool HasReceived() const { return !received_.empty(); }
    std::string TakeReceived();

    // The machine's own IPv4 address as four decimal numbers joined by dots; "127.0.0.1"
    // when the host name has no IPv4 address.
    static QString LocalAddress();

  signals:
    void hostConnected();    // a peer connected to the listening socket; IsServer and MyTurn set
    void joinConnected();    // the join succeeded; MyTurn cleared
    void hostDisconnected(); // the host's peer connection ended; IsServer cleared
    void joinDisconnected(); // the joined connection ended
    void textReceived();     // one or more texts were queued
    void socketError(const QString& text);

  private:
    void OnNewConnection();
    void OnRead(QTcpSocket* socket);
    void Queue(const std::string& bytes);

    GameState& g_;
    quint16 port_;
    QTcpServer* server_;
    QPointer<QTcpSocket> hostConnection_; // the first connection the listening socket accepted
    QTcpSocket* client_;
    std::deque<std::string> received_;
    std::string pendingFixed_; // the start of a start or turn message split across reads
};

} // namespace zel
