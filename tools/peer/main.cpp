// zelluria-peer: a headless copy of the client for practice duels and tests.
//
//   zelluria-peer (--host | --join ADDRESS) [--port N] [--strength 1|2|3] --dir WORKDIR
//
// WORKDIR holds "svoystvakart.ini", "koloda.txt" and "profil.txt". The peer works offline on
// those local files, plays every turn with the simulator's strategy at the given strength (2,
// the middle one, when left out; 1 is the weakest, 3 the strongest), saves the profile with
// its reward, prints "victory" or "defeat" as its last line and exits 0; it exits 2 when the
// link failed or the other side went away before the end.

#include "account/profilefiles.h"
#include "battle/cards.h"
#include "battle/error.h"
#include "duel/peerlink.h"
#include "tools/peer/headlesspeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr int kExitLinkFailed = 2;
constexpr int kExitUsage = 64;
constexpr qint64 kCloseGraceMs = 3000;

int Usage() {
    std::cerr << "usage: zelluria-peer (--host | --join ADDRESS) [--port N] [--strength 1|2|3] --dir WORKDIR\n";
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    bool host = false;
    QString joinAddress;
    QString dir;
    int port = zel::kDefaultDuelPort;
    zel::StrategyStrength strength = zel::kDefaultStrength;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--host") {
            host = true;
        } else if (arg == "--join" && hasValue) {
            joinAddress = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--port" && hasValue) {
            bool ok = false;
            port = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || port < 1 || port > 65535) {
                return Usage();
            }
        } else if (arg == "--strength" && hasValue) {
            const std::string value = argv[++i];
            const auto parsed = zel::ParseStrategyStrength(value);
            if (!parsed) {
                std::cerr << "zelluria-peer: сила должна быть 1, 2 или 3, а не '" << value << "'\n";
                return Usage();
            }
            strength = *parsed;
        } else if (arg == "--dir" && hasValue) {
            dir = QString::fromLocal8Bit(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (dir.isEmpty() || host == !joinAddress.isEmpty()) {
        return Usage();
    }
    if (!QDir::setCurrent(dir)) {
        std::cerr << "cannot enter " << dir.toStdString() << "\n";
        return Usage();
    }

    zel::HeadlessPeer::AccountHooks account;
    account.loadDeck = [](zel::GameState& g) { zel::ReadDeckFile(g); };
    account.loadProfile = [](zel::GameState& g) { zel::ReadProfileFile(g); };
    account.saveProfile = [](zel::GameState& g) { zel::WriteProfileFile(g); };
    zel::HeadlessPeer peer(static_cast<quint16>(port), account);
    peer.SetStrength(strength);
    try {
        zel::LoadCardCatalogue(peer.State().CardCatalogue);
    } catch (const zel::GameError& e) {
        std::cerr << "svoystvakart.ini: " << e.what() << "\n";
        return kExitLinkFailed;
    }

    // The last turn message may still sit in the socket's buffer when the duel is settled:
    // leave only once the link has closed (gracefully, after sending), or after a grace period.
    QTimer closing;
    QElapsedTimer closingFor;
    closing.setInterval(10);
    QObject::connect(&closing, &QTimer::timeout, &app, [&] {
        if (peer.Link().LinkState() == zel::PeerLink::State::Idle || closingFor.elapsed() > kCloseGraceMs) {
            app.quit();
        }
    });
    QObject::connect(&peer, &zel::HeadlessPeer::finished, &app, [&](zel::HeadlessPeer::Result) {
        peer.Link().CloseDuelLink(); // also stops listening after a failed duel
        closingFor.start();
        closing.start();
    });
    const bool started = host ? peer.Host() : peer.Join(joinAddress);
    if (!started && peer.Outcome() == zel::HeadlessPeer::Result::Running) {
        std::cerr << peer.LastError().toStdString() << "\n";
        return kExitLinkFailed;
    }
    if (host) {
        std::cout << "waiting on port " << peer.Link().ListeningPort() << std::endl;
    }
    if (peer.Outcome() == zel::HeadlessPeer::Result::Running) {
        app.exec();
    }

    switch (peer.Outcome()) {
    case zel::HeadlessPeer::Result::Victory:
        std::cout << "victory" << std::endl;
        return 0;
    case zel::HeadlessPeer::Result::Defeat:
        std::cout << "defeat" << std::endl;
        return 0;
    default:
        std::cerr << "link failed: " << peer.LastError().toStdString() << "\n";
        return kExitLinkFailed;
    }
}
