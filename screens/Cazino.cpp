#include "screens/Cazino.h"

#include "screens/gorod.h"
#include "shell/controls.h"
#include "shell/frame.h"
#include "shell/screenset.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace zel {
namespace {

// A win pays ten times the bet; money that would pass the 32-bit field stops at its top.
std::int32_t AddWin(std::int32_t money, int bet) {
    const long long total = static_cast<long long>(money) + 10LL * bet;
    return static_cast<std::int32_t>(std::min<long long>(total, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

TForm8::TForm8(ScreenSet& screens)
    : Form(screens, {QStringLiteral("Казино"), {395, 305}, {444, 324}, Border::ToolWindow}) {
    Frame = std::make_unique<ScreenFrame>(this, FrameMeasures{444, 324, true, true, false, true, {179, 179}, {238}});
    const QColor brown(128, 64, 64);
    const QFont font = CaptionFont(15);
    const QFont bold = CaptionFont(15, true);
    SpinEdit1 = new SpinEdit(this, 56, 128, 121, 27, 1, kMaxBet, 10);
    SpinEdit2 = new SpinEdit(this, 224, 128, 121, 27, 1, kMaxBet, 10);
    for (auto* spin : {SpinEdit1, SpinEdit2}) {
        spin->setFont(font);
        spin->setFrame(false);
        SetBackgroundColour(spin, brown);
    }
    Label4 = MakeLabel(this, 192, 72, QString(), font, brown);
    Label3 = MakeLabel(this, 136, 88, QStringLiteral("Шанс 1:15"), font, brown);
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
    Game().Rng.seed(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    Frame->Load();
}

void TForm8::RefreshCasino() {
    const long long b1 = SpinEdit1->Value();
    const long long b2 = SpinEdit2->Value();
    Label2->SetCaption(QStringLiteral("Вы можете выиграть: %1 $").arg(b1 * 10));
    Label4->SetCaption(QStringLiteral("У вас на счету %1 $").arg(Game().Profile.Money));
    Label5->SetCaption(QStringLiteral("Максимальный выигрыш: %1 $").arg(b2 * 10));
}

void TForm8::Label7Click() {
    GameState& g = Game();
    const int bet = SpinEdit1->Value();
    if (bet >= 1 && bet <= g.Profile.Money) {
        if (RandomInt(g, 0, 14) == 5) {
            g.Profile.Money = AddWin(g.Profile.Money, bet);
        } else {
            g.Profile.Money -= bet;
        }
    }
    Screens().Host.SaveProfile();
}

void TForm8::Label8Click() {
    GameState& g = Game();
    const int bet = SpinEdit2->Value();
    if (bet >= 1 && bet <= g.Profile.Money) {
        const int r = RandomInt(g, 0, bet - 1);
        if (r == 1) {
            g.Profile.Money = AddWin(g.Profile.Money, bet);
        } else {
            g.Profile.Money -= r;
        }
    }
    Screens().Host.SaveProfile();
}

void TForm8::Label6Click() {
    hide();
    Screens().Form6->show();
}

void TForm8::FormClose() {
    Screens().CloseMainForm();
}

} // namespace zel
