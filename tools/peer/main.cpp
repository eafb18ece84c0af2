// zelluria-peer: a headless copy of the client for practice duels and tests.
//
//   zelluria-peer (--host | --join ADDRESS) [--port N] [--strength 1|2|3] --dir WORKDIR
//
// WORKDIR holds "svoystvakart.ini", "koloda.txt" and "profil.txt". The peer works offline on
// those local files, plays every turn with the simulator's strategy at the given strength (2,
// the middle one, when left out; 1 is the weakest, 3 the strongest), saves the profile with
// its reward, prints "победа" or "поражение" as its last line and exits 0; it exits 2 when the
// link failed (the port cannot be bound included) or the other side went away before the end.
// A host prints "жду соединения на порту N" once it listens; with --port 0 it listens on a
// port the system picks and N tells which, so that callers need not guess a free one.

#include "account/profilefiles.h"
#include "battle/cards.h"
#include "core/error.h"
#include "duel/headlesspeer.h"
#include "duel/peerlink.h"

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
    std::cerr << "использование: zelluria-peer (--host | --join АДРЕС) [--port N] [--strength 1|2|3] --dir ПАПКА\n";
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
            if (!ok || port < 0 || port > 65535) {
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
    if (dir.isEmpty() || host == !joinAddress.isEmpty() || (!host && port == 0)) {
        return Usage();
    }
    if (!QDir::setCurrent(dir)) {
        std::cerr << "нет папки " << dir.toStdString() << "\n";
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
    if (!started) {
        std::cerr << peer.LastError().toStdString() << "\n";
        return kExitLinkFailed;
    }
    if (host) {
        std::cout << "жду соединения на порту " << peer.Link().ListeningPort() << std::endl;
    }
    if (peer.Outcome() == zel::HeadlessPeer::Result::Running) {
        app.exec();
    }

    switch (peer.Outcome()) {
    case zel::HeadlessPeer::Result::Victory:
        std::cout << "победа" << std::endl;
        return 0;
    case zel::HeadlessPeer::Result::Defeat:
        std::cout << "поражение" << std::endl;
        return 0;
    default:
        std::cerr << "связь прервана: " << peer.LastError().toStdString() << "\n";
        return kExitLinkFailed;
    }
}
