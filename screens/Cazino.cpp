/*
 * Builds the casino screen and wires its three clickable captions. Each "Попробовать" plays one
 * game with the bet from its own field, puts the returned total in place of the profile's money,
 * and saves the profile at once. RefreshCasino rebuilds the three changing captions from the
 * current bets and money on each call, so they need no other update when either one changes.
 */
#include "screens/Cazino.h"

#include "screens/gorod.h"
#include "town/casino.h"
#include "ui/controls.h"
#include "ui/frame.h"

#include <QFrame>

#include <algorithm>
#include <limits>

namespace zel {

TForm8::TForm8(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Казино"), {395, 305}, {444, 324}, Border::ToolWindow}) {
    Frame = std::make_unique<ScreenFrame>(this, FrameMeasures{444, 324, true, true, false, true, {179, 179}, {238}});
    const QColor brown(128, 64, 64);
    const QFont font = CaptionFont(15);
    const QFont bold = CaptionFont(15, true);
    SpinEdit1 = new SpinEdit(this, 56, 128, 121, 27, 1, kMaxBet, 10);
    SpinEdit2 = new SpinEdit(this, 224, 128, 121, 27, 1, kMaxBet, 10);
    // The bet fields lie on the parchment: a pale plate with a brown rim under each keeps the
    // figures readable in the brown of the captions.
    for (std::size_t i = 0; i < BetPlates.size(); ++i) {
        SpinEdit* spin = i == 0 ? SpinEdit1 : SpinEdit2;
        auto* plate = new QFrame(this);
        // The plate is the field's rectangle grown by kBetPlateMargin on each side: a 121×27 field
        // at (56, 128) gives a 127×33 plate at (53, 125).
        plate->setGeometry(
            spin->geometry().adjusted(-kBetPlateMargin, -kBetPlateMargin, kBetPlateMargin, kBetPlateMargin));
        plate->setStyleSheet(QStringLiteral("background: rgb(245, 235, 205); border: %1px solid rgb(128, 64, 64); "
                                            "border-radius: 5px;")
                                 .arg(kBetPlateRim));
        // The plate is created after its field, so it would lie on top of the field without
        // stackUnder.
        plate->stackUnder(spin);
        BetPlates[i] = plate;
        spin->setFont(font);
        // With the field's own frame off and its background in the plate's colour, the plate's
        // brown rim is the only border seen.
        spin->setFrame(false);
        SetBackgroundColour(spin, QColor(245, 235, 205));
        SetTextColour(spin, brown);
    }
    Label4 = MakeLabel(this, 192, 72, QString(), font, brown);
    Label3 = MakeLabel(this, 136, 88, QStringLiteral("Шанс 1:%1").arg(kLotteryOdds), font, brown);
    Label1 = MakeLabel(this, 144, 104, QStringLiteral("Ставка"), font, brown);
    Label5 = MakeLabel(this, 216, 104, QStringLiteral("Максимальный выигрыш:"), font, brown);
    Label7 = MakeLabel(this, 72, 160, QStringLiteral("Попробовать"), bold, brown);
    Label8 = MakeLabel(this, 240, 160, QStringLiteral("Попробовать"), bold, brown);
    Label2 = MakeLabel(this, 56, 200, QStringLiteral("Вы можете выиграть:"), font, brown);
    Label6 = MakeLabel(this, 192, 224, QStringLiteral("В город"), bold, brown);
    Wire(Label7, &TextLabel::clicked, [this] { Label7Click(); });
    Wire(Label8, &TextLabel::clicked, [this] { Label8Click(); });
    Wire(Label6, &TextLabel::clicked, [this] { Label6Click(); });
    Handle([this] { FormCreate(); });
}

TForm8::~TForm8() = default;

void TForm8::FormCreate() {
    Frame->Load();
}

void TForm8::RefreshCasino() {
    const long long b1 = SpinEdit1->Value();
    const long long b2 = SpinEdit2->Value();
    // Label2 follows the first bet and Label5 the second. Both values come from CasinoWinnings, so
    // the captions show what that function computes for the bet.
    Label2->SetCaption(QStringLiteral("Вы можете выиграть: %1 $").arg(CasinoWinnings(b1)));
    Label4->SetCaption(QStringLiteral("У вас на счету %1 $").arg(Game().Profile.Money));
    Label5->SetCaption(QStringLiteral("Максимальный выигрыш: %1 $").arg(CasinoWinnings(b2)));
}

void TForm8::Label7Click() {
    GameState& g = Game();
    // The game takes the money, the bet and the shared random source and returns the new total; it
    // does not change the profile itself.
    g.Profile.Money = PlayLottery(g.Profile.Money, SpinEdit1->Value(), g.Rng);
    Screens().Account().SaveProfile();
}

void TForm8::Label8Click() {
    GameState& g = Game();
    g.Profile.Money = PlayRange(g.Profile.Money, SpinEdit2->Value(), g.Rng);
    Screens().Account().SaveProfile();
}

void TForm8::Label6Click() {
    // Hiding, rather than closing, keeps the screen and its bets for the next visit. Closing the
    // window goes through FormClose, which hands over to CloseMainForm instead.
    hide();
    Screens().Nav().Show(ScreenId::City);
}

void TForm8::FormClose() {
    Screens().Nav().CloseMainForm();
}

} // namespace zel
