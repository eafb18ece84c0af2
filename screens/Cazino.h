#pragma once
// The casino: two games of chance on the player's money, the profile stored after every
// try. Its three changing captions follow the bet fields and the money on every poll tick.

#include "screens/roles.h"
#include "town/casino.h"
#include "ui/form.h"

#include <array>
#include <memory>

class QFrame;

namespace zel {

class ScreenFrame;
class SpinEdit;
class TextLabel;

// The plate under each bet field reaches this far beyond the field; its rim is this thick.
inline constexpr int kBetPlateMargin = 3;
inline constexpr int kBetPlateRim = 2;

class TForm8 : public Screen {
    Q_OBJECT
  public:
    explicit TForm8(ScreenContext& screens);
    ~TForm8() override;

    void FormCreate();
    void RefreshCasino();
    void Label7Click(); // "Попробовать", first game
    void Label8Click(); // "Попробовать", second game
    void Label6Click(); // "В город"

    std::unique_ptr<ScreenFrame> Frame;
    SpinEdit* SpinEdit1;                // bet of the first game
    SpinEdit* SpinEdit2;                // bet of the second game
    std::array<QFrame*, 2> BetPlates{}; // under SpinEdit1 and SpinEdit2
    TextLabel* Label4;                  // money
    TextLabel* Label3;                  // "Шанс 1:15"
    TextLabel* Label1;                  // "Ставка"
    TextLabel* Label5;                  // second game's possible win
    TextLabel* Label7;                  // "Попробовать", first game
    TextLabel* Label8;                  // "Попробовать", second game
    TextLabel* Label2;                  // first game's possible win
    TextLabel* Label6;                  // "В город"

  protected:
    void FormClose() override;
};

} // namespace zel
