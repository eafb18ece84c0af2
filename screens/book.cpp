/*
 * Runs the spellbook and shop screen, with three lists side by side: the deck, the inventory and
 * the shop. Each list has a card panel under it that RefreshBook fills from the card texts for the
 * selected name. LoadLists reads profile, deck and inventory through the account store and reads
 * the shop list from a file. The clickable labels move names between deck and inventory, buy from
 * the shop, sell or delete inventory entries, and save. Changes stay in the lists and in GameState
 * until "Сохранить" stores deck, inventory and profile together.
 */
#include "screens/book.h"

#include "town/shop.h"

#include "battle/cards.h"
#include "screens/gorod.h"
#include "ui/controls.h"
#include "ui/frame.h"
#include "ui/picture.h"

namespace zel {
namespace {

const QColor kListColour(189, 142, 108);
const QColor kActionColour(128, 64, 64);
constexpr int kShopFileMaxEntries = 30;

// Builds one card panel at fixed heights: a 145x215 frame at y 424, then an illustration, a corner
// heading, three big labels 40 pixels apart and seven text rows. For the deck panel, largeX 96
// puts the big labels at x 96, 136 and 176.
BookPanel MakePanel(QWidget* parent, int frameX, int pictureX, int cornerX, int largeX, int linesX) {
    BookPanel panel;
    panel.frame = new PictureBox(parent, frameX, 424, 145, 215);
    panel.frame->SetStretch(true);
    panel.frame->SetTransparent(true);
    panel.illustration = new PictureBox(parent, pictureX, 444, 132, 80);
    panel.illustration->SetStretch(true);
    panel.heading = new TextLabel(parent, cornerX, 429, QStringLiteral("L"));
    panel.heading->setFont(CaptionFont(13));
    for (std::size_t i = 0; i < 3; ++i) {
        panel.large[i] = new TextLabel(parent, largeX + 40 * static_cast<int>(i), 517, QStringLiteral("L"), 40, 49);
        panel.large[i]->setFont(CaptionFont(40));
    }
    static constexpr std::array<int, 7> kRows = {547, 560, 574, 586, 600, 614, 624};
    for (std::size_t i = 0; i < 7; ++i) {
        panel.lines[i] = new TextLabel(parent, linesX, kRows[i], QStringLiteral("L"));
        panel.lines[i]->setFont(CaptionFont(15));
    }
    return panel;
}

} // namespace

// Works through row indices. Names go only to the end of `to`, and the selection in `from` is
// cleared afterwards, so two presses never move the same entry twice.
void MoveSelectedEntry(ListBox& from, ListBox& to) {
    const int index = from.ItemIndex();
    const std::string entry = from.Line(index); // no selection: list index error, nothing changes
    if (!entry.empty()) {
        to.AddLine(entry);
    }
    from.DeleteLine(index);
    from.SetItemIndex(-1);
}

TForm4::TForm4(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Книга заклинаний"), {185, -25}, {684, 716}, Border::None}) {
    SetBackgroundColour(this, QColor(128, 128, 0));
    Frame = std::make_unique<ScreenFrame>(
        this, FrameMeasures{684, 716, true, true, false, true, {168, 168, 168, 94}, {168, 168, 168, 126}});
    ListBox1 = new ListBox(this, 80, 56, 145, 361);
    ListBox2 = new ListBox(this, 312, 56, 145, 361);
    ListBox3 = new ListBox(this, 472, 56, 145, 361);
    // All three lists share colour, font and row height. Both a row change and a key press redraw
    // the panels, so browsing by keyboard also updates the book.
    for (auto* list : {ListBox1, ListBox2, ListBox3}) {
        SetBackgroundColour(list, kListColour);
        list->setFont(CaptionFont(15));
        list->SetItemHeight(kBookRowHeight);
        connect(list, &QListWidget::currentRowChanged, this, [this] { Handle([this] { RefreshBook(); }); });
        connect(list, &ListBox::keyDown, this, [this] { Handle([this] { RefreshBook(); }); });
    }
    const QFont caption = CaptionFont(15);
    Label1 = MakeLabel(this, 88, 40, QStringLiteral("Колода"), caption);
    Label2 = MakeLabel(this, 128, 40, QStringLiteral("0"), caption);
    Label3 = MakeLabel(this, 208, 40, QStringLiteral("Наличка"), caption);
    Label5 = MakeLabel(this, 320, 40, QStringLiteral("Инвентарь:"), caption);
    Label6 = MakeLabel(this, 384, 40, QStringLiteral("0"), caption);
    Label7 = MakeLabel(this, 504, 40, QStringLiteral("Магазин"), caption);
    const QFont action = CaptionFont(16, true);
    Label4 = MakeLabel(this, 256, 96, QStringLiteral("--->"), action, kActionColour);
    Label8 = MakeLabel(this, 256, 120, QStringLiteral("<---"), action, kActionColour);
    Label9 = MakeLabel(this, 232, 144, QStringLiteral("Загрузить"), action, kActionColour);
    Label10 = MakeLabel(this, 232, 168, QStringLiteral("Сохранить"), action, kActionColour);
    Label11 = MakeLabel(this, 248, 192, QStringLiteral("В город"), action, kActionColour);
    Label13 = MakeLabel(this, 320, 640, QStringLiteral("Удалить"), action, kActionColour);
    Label14 = MakeLabel(this, 392, 640, QStringLiteral("Продать"), action, kActionColour);
    Label15 = MakeLabel(this, 504, 640, QStringLiteral("Купить"), action, kActionColour);
    Wire(Label4, &TextLabel::clicked, [this] { Label4Click(); });
    Wire(Label8, &TextLabel::clicked, [this] { Label8Click(); });
    Wire(Label9, &TextLabel::clicked, [this] { Label9Click(); });
    Wire(Label10, &TextLabel::clicked, [this] { Label10Click(); });
    Wire(Label11, &TextLabel::clicked, [this] { Label11Click(); });
    Wire(Label13, &TextLabel::clicked, [this] { Label13Click(); });
    Wire(Label14, &TextLabel::clicked, [this] { Label14Click(); });
    Wire(Label15, &TextLabel::clicked, [this] { Label15Click(); });
    // Each panel's x values sit a few pixels right of its list's left edge: the deck list at 80,
    // the inventory at 312 and the shop at 472.
    DeckPanel = MakePanel(this, 80, 86, 81, 96, 90);
    InventoryPanel = MakePanel(this, 314, 320, 315, 336, 324);
    ShopPanel = MakePanel(this, 465, 471, 466, 488, 475);
    Handle([this] { FormCreate(); });
}

TForm4::~TForm4() = default;

void TForm4::FormCreate() {
    Frame->Load();
    RefreshBook();
}

// Panels are filled in the order deck, shop, inventory. A list without a selection, or a name
// missing from the card texts, leaves its panel showing whatever it showed before.
void TForm4::RefreshBook() {
    const GameState& g = Game();
    Label3->SetCaption(QStringLiteral("Наличка: %1 $").arg(g.Profile.Money));
    Label2->SetNumber(ListBox1->Count());
    Label6->SetNumber(ListBox2->Count());
    const std::pair<ListBox*, BookPanel*> order[] = {
        {ListBox1, &DeckPanel}, {ListBox3, &ShopPanel}, {ListBox2, &InventoryPanel}};
    for (const auto& [list, panel] : order) {
        if (list->ItemIndex() < 0) {
            continue;
        }
        if (const TKarta* card = FindCardText(g.CardTexts, list->Line(list->ItemIndex()))) {
            panel->Fill(*card);
        }
    }
}

// The profile is loaded before the deck and the inventory, so money and both lists come from the
// same load.
void TForm4::LoadLists() {
    GameState& g = Game();
    AccountStore& host = Screens().Account();
    ListBox1->ClearLines();
    host.LoadProfile();
    host.LoadDeck();
    ListBox1->ClearLines();
    for (const auto& name : g.Deck) {
        ListBox1->AddLine(name);
    }
    ListBox3->LoadFromFile("allkatds.txt");
    host.LoadInventory();
    ListBox2->ClearLines();
    // Reads at most 30 inventory slots and stops early at the terminator entry. Empty and
    // single-space slots are skipped. For example, slots A, "", B, terminator, C fill the list
    // with A and B.
    for (int i = 0; i < kShopFileMaxEntries && i < static_cast<int>(g.Inventory.size()); ++i) {
        const std::string& entry = g.Inventory[static_cast<std::size_t>(i)];
        if (entry == kInventoryTerminator) {
            break;
        }
        if (!entry.empty() && entry != " ") {
            ListBox2->AddLine(entry);
        }
    }
}

void TForm4::OpenShop() {
    LoadLists();
    for (auto* list : {ListBox1, ListBox3, ListBox2}) {
        QSignalBlocker quiet(list); // one redraw below, not one per list
        // A non-empty list gets its first row selected and an empty one gets none, so RefreshBook
        // has something to show for each filled list.
        list->SetItemIndex(list->Count() > 0 ? 0 : -1);
    }
    RefreshBook();
}

void TForm4::Label4Click() {
    MoveSelectedEntry(*ListBox1, *ListBox2);
}

void TForm4::Label8Click() {
    MoveSelectedEntry(*ListBox2, *ListBox1);
}

void TForm4::Label9Click() {
    LoadLists();
    // The selections are cleared, so the following RefreshBook only updates the money and counts;
    // the panels keep their earlier cards.
    for (auto* list : {ListBox1, ListBox2, ListBox3}) {
        QSignalBlocker quiet(list);
        list->SetItemIndex(-1);
    }
    RefreshBook();
}

void TForm4::Label10Click() {
    GameState& g = Game();
    // Nothing is written unless CanSaveBook accepts the deck count, the inventory count and the
    // money.
    if (!CanSaveBook(ListBox1->Count(), ListBox2->Count(), g.Profile.Money)) {
        return;
    }
    // Only the first kDeckSize deck rows are copied. The inventory rows follow, and the terminator
    // goes right after the last one: with 3 inventory rows it lands in slot 3.
    for (int i = 0; i < kDeckSize; ++i) {
        g.Deck[static_cast<std::size_t>(i)] = ListBox1->Line(i);
    }
    const int count = ListBox2->Count();
    for (int i = 0; i < count; ++i) {
        g.Inventory[static_cast<std::size_t>(i)] = ListBox2->Line(i);
    }
    g.Inventory[static_cast<std::size_t>(count)].assign(1, ';'); // the terminator
    // One trade: a card bought is never kept unpaid, nor a sale's money lost, by an upload
    // that fails half-way.
    Screens().Account().SaveRecords({AccountRecord::Deck, AccountRecord::Inventory, AccountRecord::Profile});
}

void TForm4::Label11Click() {
    hide();
    Screens().Nav().Show(ScreenId::City);
}

// Deletes the selected inventory entry without any refund; with no selection nothing happens.
void TForm4::Label13Click() {
    const int index = ListBox2->ItemIndex();
    if (index >= 0) {
        ListBox2->DeleteLine(index);
    }
}

void TForm4::Label14Click() {
    const int index = ListBox2->ItemIndex();
    if (index < 0) {
        return;
    }
    GameState& g = Game();
    {
        // Signals stay blocked while the row is deleted and reselected, so the panels are redrawn
        // only once, after the block. Reselecting the same index moves the selection to the entry
        // that followed the sold one; if the sale is refused, the same entry stays selected.
        QSignalBlocker quiet(ListBox2);
        if (SellCard(g.Profile, g.CardCatalogue, ListBox2->Line(index))) {
            ListBox2->DeleteLine(index);
        }
        ListBox2->SetItemIndex(index);
    }
    RefreshBook();
}

void TForm4::Label15Click() {
    GameState& g = Game();
    const std::string entry = ListBox3->Line(ListBox3->ItemIndex());
    // The name joins the inventory only when BuyCard accepts the purchase. The new money is shown
    // by RefreshBook but is stored only by "Сохранить".
    if (BuyCard(g.Profile, g.CardCatalogue, entry)) {
        ListBox2->AddLine(entry);
    }
    RefreshBook();
}

// Closing this window drops the account's transfer link before closing the main form.
void TForm4::FormClose() {
    Screens().Account().DisconnectTransfer();
    Screens().Nav().CloseMainForm();
}

} // namespace zel
