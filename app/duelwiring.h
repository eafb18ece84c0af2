#pragma once
// Joins the duel link to the screens: the screens' duel role goes to the peer link, the poll
// tick runs the link's one poll step with the screens' captions, and the link's connect and
// disconnect events make their changes on the arena, options, login and battle screens, then
// start the duel. The rules stay in battle/, the wire in duel/.

#include "duel/headlesspeer.h"
#include "duel/pollloop.h"
#include "screens/roles.h"

#include <QObject>
#include <QPointer>

namespace zel {

class PeerLink;
class ScreenSet;

inline constexpr const char* kDuelPortKey = "DuelPort";
// How soon a link event that arrived during a transfer is taken up again.
inline constexpr int kBusyRetryMs = 20;

class DuelWiring : public QObject, public DuelControl {
    Q_OBJECT
  public:
    DuelWiring(ScreenSet& screens, quint16 port, QObject* parent = nullptr);
    ~DuelWiring() override;

    PeerLink& Link() { return *link_; }
    // The computer opponent of the practice under way; null when none runs.
    HeadlessPeer* PracticePeer() const { return practice_; }

    // DuelControl
    void HostDuel() override;
    void JoinDuel(const std::string& address) override;
    void PracticeDuel(StrategyStrength strength) override;
    void CloseDuelLink() override;
    QString LocalAddress() override { return address_.Get(); }
    void PollTick() override;

  private:
    void OnConnected(bool hosting);
    void OnDisconnected();
    void DispatchPeerText(const std::string& text);
    // The practice peer goes once both sides have settled, or at once when its link failed.
    void DropPracticePeer(bool now);

    ScreenSet& screens_;
    PeerLink* link_;
    PollHooks hooks_;
    LocalAddressCache address_;
    QPointer<HeadlessPeer> practice_;
    bool practicePeerDone_ = false;
    bool practicePlayerDone_ = false;
};

// The duel port from the client's settings file (key DuelPort), 241 when unset or invalid.
quint16 DuelPortSetting(const QString& settingsFile);

} // namespace zel
