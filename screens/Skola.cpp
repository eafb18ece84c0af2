/*
 * Builds the school screen as a table of kSchoolRows rows taken from kRows. Each row has a name, a
 * value label and, from the fourth row on, a "+" that buys one point of a fighter stat. Rows 0 to
 * 2 show money, wins and losses, and row 3 + k shows base stat k. PlusClick only changes the
 * profile in memory; Label44Click is the handler that saves it.
 */
#include "screens/Skola.h"

#include "town/school.h"

#include "screens/gorod.h"
#include "ui/controls.h"
#include "ui/frame.h"

namespace zel {
namespace {

struct Row {
    const char* name;
    const char* hint;
};

// The order has to match the stats: RefreshSchool and the "+" labels both index by row 3 + k. An
// empty hint means the row gets none.
const std::array<Row, kSchoolRows> kRows = {{
    {"Деньги", ""},
    {"Побед", ""},
    {"Порожений", ""},
    {"Жизнь", ""},
    {"Мана", ""},
    {"Камень", ""},
    {"Существа", ""},
    {"Защета1", "%"},
    {"Защета2", "Целые"},
    {"Антиатака", ""},
    {"Прирост маны", ""},
    {"Прирост Камней", ""},
    {"Прирост существ", ""},
    {"Прирост защиты1", ""},
    {"Прирост защиты2", ""},
    {"Прирост антиатаки", ""},
    {"Прирост жизни", ""},
    {"Вампиризм1", "%"},
    {"Прирост вампиризм1", ""},
    {"Вампиризм2", "целые"},
    {"Прирост вампиризм2", ""},
}};

} // namespace

TForm11::TForm11(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Школа"), {176, 70}, {384, 504}, Border::ToolWindow}) {
    Frame = std::make_unique<ScreenFrame>(
        this, FrameMeasures{384, 504, true, true, false, true, {150, 148}, {140, 140, 140}});
    const QFont font = CaptionFont(16, true);
    const QColor brown(128, 64, 64);
    for (int row = 0; row < kSchoolRows; ++row) {
        // Rows are 16 px apart starting at y = 80. Row 20, the last one listed, sits at y = 400,
        // above the captions at y = 432.
        const int y = 80 + 16 * row;
        const auto r = static_cast<std::size_t>(row);
        Names[r] = MakeLabel(this, 112, y, QString::fromUtf8(kRows[r].name), font, brown);
        // Only a hint whose first character is not the terminator is set, which skips the empty
        // ones.
        if (*kRows[r].hint) {
            Names[r]->SetHint(QString::fromUtf8(kRows[r].hint));
        }
        // The value shows "L" until RefreshSchool fills in the numbers.
        Values[r] = new TextLabel(this, 264, y, QStringLiteral("L"), 35, 18);
        Values[r]->setFont(font);
        SetTextColour(Values[r], brown);
        if (row >= 3) {
            // stat is captured by value, so each "+" keeps its own index: row 7 buys stat 4.
            const int stat = row - 3;
            auto* plus = MakeLabel(this, 296, y, QStringLiteral("+"), font, brown);
            Pluses[static_cast<std::size_t>(stat)] = plus;
            Wire(plus, &TextLabel::clicked, [this, stat] { PlusClick(stat); });
        }
    }
    Label43 = MakeLabel(this, 120, 432, QStringLiteral("В город"), font, brown);
    Label44 = MakeLabel(this, 200, 432, QStringLiteral("Сохранить"), font, brown);
    Wire(Label43, &TextLabel::clicked, [this] { Label43Click(); });
    Wire(Label44, &TextLabel::clicked, [this] { Label44Click(); });
    Handle([this] { FormCreate(); });
}

TForm11::~TForm11() = default;

void TForm11::FormCreate() {
    Frame->Load();
}

void TForm11::RefreshSchool() {
    const TProfile& p = Game().Profile;
    Values[0]->SetNumber(p.Money);
    Values[1]->SetNumber(p.Wins);
    Values[2]->SetNumber(p.Losses);
    // Values[3 + k] shows the profile's base stat k, the same offset the "+" labels use.
    for (int k = 0; k < TFighterStats::kCount; ++k) {
        Values[static_cast<std::size_t>(3 + k)]->SetNumber(p.BaseStats[k]);
    }
}

void TForm11::PlusClick(int stat) {
    BuySchoolPoint(Game().Profile, stat);
    // Refreshing right after the purchase shows its result at once.
    RefreshSchool();
}

void TForm11::Label44Click() {
    Screens().Account().SaveProfile();
}

void TForm11::Label43Click() {
    hide();
    Screens().Nav().Show(ScreenId::City);
}

void TForm11::FormClose() {
    // Closing the window, unlike "В город", ends the transfer connection and closes the main form.
    // Nothing is saved on this path.
    Screens().Account().DisconnectTransfer();
    Screens().Nav().CloseMainForm();
}

} // namespace zel
