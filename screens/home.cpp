/*
 * Runs a home deck editor: a deck list and an inventory list with moves between them. "Загрузить"
 * fills both lists from the account store, and "Сохранить" stores deck and inventory but not the
 * profile. A hidden button stores the profile alone. The win and loss labels are filled once, at
 * construction.
 */
#include "screens/home.h"

#include "town/shop.h"

#include "screens/book.h"
#include "screens/gorod.h"
#include "ui/controls.h"

#include <QPushButton>

namespace zel {

TForm9::TForm9(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Дом"), {192, 114}, {696, 627}, Border::Sizeable}) {
    const QFont font = CaptionFont(15);
    MakeLabel(this, 32, 0, QStringLiteral("Колода"), font);
    ListBox1 = new ListBox(this, 0, 16, 145, 329);
    MakeLabel(this, 256, 0, QStringLiteral("Инвентарь:"), font);
    ListBox3 = new ListBox(this, 232, 16, 145, 329);
    ListBox1->setFont(font);
    ListBox3->setFont(font);
    SpeedButton3 = MakeButton(this, 152, 48, 73, 25, QStringLiteral("--->"), true);
    SpeedButton4 = MakeButton(this, 152, 80, 73, 25, QStringLiteral("<---"), true);
    SpeedButton1 = MakeButton(this, 152, 112, 73, 25, QStringLiteral("Загрузить"), true);
    Button4 = MakeButton(this, 152, 144, 73, 25, QStringLiteral("Сохранить"));
    SpeedButton5 = MakeButton(this, 152, 176, 73, 25, QStringLiteral("В город"), true);
    for (auto* b : {SpeedButton3, SpeedButton4, SpeedButton1, Button4, SpeedButton5}) {
        b->setFont(font);
    }
    // The personal fields and their captions use the window's own font, not the caption font of
    // the lists and buttons.
    const QFont plain = this->font();
    MakeLabel(this, 440, 112, QStringLiteral("Имя"), plain);
    Edit1 = new LineEdit(this, 464, 104, 161, 21, QStringLiteral("Edit1"));
    MakeLabel(this, 408, 144, QStringLiteral("Фамилия"), plain);
    Edit2 = new LineEdit(this, 464, 136, 161, 21, QStringLiteral("Edit2"));
    MakeLabel(this, 432, 176, QStringLiteral("Мыло"), plain);
    Edit3 = new LineEdit(this, 464, 168, 161, 21, QStringLiteral("Edit3"));
    Label9 = MakeLabel(this, 504, 80, QString(), plain);
    Label10 = MakeLabel(this, 464, 224, QString(), plain);
    Label11 = MakeLabel(this, 464, 240, QString(), plain);
    // The profile-save button has no caption and is hidden at once, so users cannot reach it.
    SpeedButton2 = MakeButton(this, 464, 328, 23, 22, QString(), true);
    SpeedButton2->hide();
    Wire(SpeedButton3, &QPushButton::clicked, [this] { SpeedButton3Click(); });
    Wire(SpeedButton4, &QPushButton::clicked, [this] { SpeedButton4Click(); });
    Wire(SpeedButton1, &QPushButton::clicked, [this] { SpeedButton1Click(); });
    Wire(Button4, &QPushButton::clicked, [this] { Button4Click(); });
    Wire(SpeedButton5, &QPushButton::clicked, [this] { SpeedButton5Click(); });
    Wire(SpeedButton2, &QPushButton::clicked, [this] { SpeedButton2Click(); });
    Handle([this] { FormCreate(); });
}

// The wins and losses are a snapshot taken when the screen is built, and nothing here refreshes
// them.
void TForm9::FormCreate() {
    Label9->SetCaption(QStringLiteral("Form9"));
    Label10->SetNumber(Game().Profile.Wins);
    Label11->SetNumber(Game().Profile.Losses);
}

void TForm9::SpeedButton3Click() {
    MoveSelectedEntry(*ListBox1, *ListBox3);
}

void TForm9::SpeedButton4Click() {
    MoveSelectedEntry(*ListBox3, *ListBox1);
}

void TForm9::SpeedButton1Click() {
    GameState& g = Game();
    ListBox1->ClearLines();
    Screens().Account().LoadProfile();
    Screens().Account().LoadDeck();
    // The inventory too: the spellbook may never have loaded it this run, and a save of an
    // empty list would drop every owned card.
    Screens().Account().LoadInventory();
    for (const auto& name : g.Deck) {
        ListBox1->AddLine(name);
    }
    ListBox3->ClearLines();
    // Entries are added up to and including the first empty one, which ends the loop. A terminator
    // entry is added as an ordinary row; the save below stops at that row.
    for (const auto& entry : g.Inventory) {
        ListBox3->AddLine(entry);
        if (entry.empty()) {
            break;
        }
    }
}

// This screen's own two lists, within the record limits: a deck of exactly 20, at most 29
// inventory names, money not negative.
void TForm9::Button4Click() {
    GameState& g = Game();
    std::vector<std::string> inventory;
    // Only rows before the first terminator are saved: rows A, B, terminator, C store A and B, and
    // the terminator goes into slot 2.
    for (const auto& entry : ListBox3->Lines()) {
        if (entry == kInventoryTerminator) {
            break;
        }
        inventory.push_back(entry);
    }
    if (!CanSaveBook(ListBox1->Count(), static_cast<int>(inventory.size()), g.Profile.Money)) {
        return;
    }
    for (int i = 0; i < kDeckSize; ++i) {
        g.Deck[static_cast<std::size_t>(i)] = ListBox1->Line(i);
    }
    for (std::size_t i = 0; i < inventory.size(); ++i) {
        g.Inventory[i] = inventory[i];
    }
    g.Inventory[inventory.size()].assign(1, ';'); // the terminator
    Screens().Account().SaveRecords({AccountRecord::Deck, AccountRecord::Inventory});
}

void TForm9::SpeedButton5Click() {
    hide();
    Screens().Nav().Show(ScreenId::City);
}

// Stores only the profile, without touching the deck or the inventory.
void TForm9::SpeedButton2Click() {
    Screens().Account().SaveProfile();
}

} // namespace zel
