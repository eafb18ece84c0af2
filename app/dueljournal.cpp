/*
 * Keeps a numbered journal of a duel, one line per event, shown in the battle screen's list when a
 * screen is attached and appended with the time to the duel log file. DuelStarted resets the
 * counter and clears the list. MarkTurnStart stores both stat blocks so that OwnTurnEnded can
 * compare them with the blocks after the player's turn. OpponentTurn takes changes already worked
 * out by its caller. Both turn methods advance the same counter, so the numbers run across the
 * turns of both sides.
 */
#include "app/dueljournal.h"

#include "battle/turnreport.h"
#include "duel/log.h"
#include "screens/Unit1.h"

#include <QDateTime>
#include <QFile>
#include <QListWidget>

namespace zel {
namespace {

// Builds one line for a turn: DescribeChanges with true gives the own side's text and with false
// the other's, and an empty side is left out. For example, an own text "X" and an empty other give
// "ownName: X"; two empty texts give "без перемен".
QString Sides(const TurnChanges& changes, const QString& ownName, const QString& otherName) {
    QStringList parts;
    const QString own = DescribeChanges(changes, true);
    const QString other = DescribeChanges(changes, false);
    if (!own.isEmpty()) {
        parts << ownName + QStringLiteral(": ") + own;
    }
    if (!other.isEmpty()) {
        parts << otherName + QStringLiteral(": ") + other;
    }
    return parts.isEmpty() ? QStringLiteral("без перемен") : parts.join(QStringLiteral("; "));
}

} // namespace

void DuelJournal::DuelStarted(bool practice) {
    turn_ = 0;
    if (screen_) {
        screen_->DuelLog->clear();
    }
    Write(practice ? QStringLiteral("Тренировка с компьютером началась") : QStringLiteral("Дуэль началась"));
}

void DuelJournal::MarkTurnStart(const TFighterStats& own, const TFighterStats& opponent) {
    ownAtStart_ = own;
    opponentAtStart_ = opponent;
}

void DuelJournal::OpponentTurn(const TurnChanges& changes) {
    // The counter is shared with OwnTurnEnded, so the opponent's turns and the player's turns
    // count alike.
    ++turn_;
    // Said from the player's side: what the opponent's turn did to "у соперника" and "у вас".
    TurnChanges mirrored{changes.opponent, changes.own};
    Write(QStringLiteral("%1. Ход соперника — %2")
              .arg(turn_)
              .arg(Sides(mirrored, QStringLiteral("у соперника"), QStringLiteral("у вас"))));
}

void DuelJournal::OwnTurnEnded(const TFighterStats& own, const TFighterStats& opponent) {
    ++turn_;
    // Compares against the blocks stored by the last MarkTurnStart. Without such a call, it
    // compares against whatever blocks were stored before.
    const TurnChanges changes = CompareTurn(ownAtStart_, opponentAtStart_, own, opponent);
    Write(QStringLiteral("%1. Ваш ход — %2")
              .arg(turn_)
              .arg(Sides(changes, QStringLiteral("у вас"), QStringLiteral("у соперника"))));
}

void DuelJournal::Settled(bool victory, const QString& reward) {
    Write((victory ? QStringLiteral("Победа") : QStringLiteral("Поражение")) + QStringLiteral(", ") + reward);
}

void DuelJournal::Write(const QString& line) {
    // The screen gets the line before the file is tried, so a failed open still leaves the line on
    // screen.
    if (screen_) {
        screen_->AddDuelLogLine(line);
    }
    // The file is opened again for each line, so no handle stays open between events.
    QFile file(QString::fromLatin1(kDuelLogFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qCWarning(lcLink) << "cannot append to" << kDuelLogFile << file.errorString();
        return;
    }
    file.write(
        (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8());
}

} // namespace zel
