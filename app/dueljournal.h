#pragma once
// The duel log: a short line per turn of each side, the start and the end, shown in the battle
// screen's "Журнал" and appended to "duel.log" in the working directory. It keeps both stat
// blocks as they stood when the own turn began, so that the own turn's line says what it did.

#include "battle/stats.h"

#include <QString>

namespace zel {

class TForm1;
struct TurnChanges;

inline constexpr const char* kDuelLogFile = "duel.log";

class DuelJournal {
  public:
    void UseScreen(TForm1* screen) { screen_ = screen; }

    void DuelStarted(bool practice);
    // Both blocks as they stand now begin the next own turn's comparison.
    void MarkTurnStart(const TFighterStats& own, const TFighterStats& opponent);
    void OpponentTurn(const TurnChanges& changes);
    void OwnTurnEnded(const TFighterStats& own, const TFighterStats& opponent);
    void Settled(bool victory, const QString& reward);

    int Turn() const { return turn_; }

  private:
    void Write(const QString& line);

    TForm1* screen_ = nullptr;
    int turn_ = 0;
    TFighterStats ownAtStart_;
    TFighterStats opponentAtStart_;
};

} // namespace zel
