#pragma once
// The spellbook and shop: the deck, the inventory of spare cards and the shop side by side,
// a card panel under each list, moves between deck and inventory, buying and selling, and
// one "Сохранить" that stores deck, inventory and profile.

#include "screens/Unit1.h"
#include "screens/roles.h"
#include "ui/form.h"

#include <memory>

namespace zel {

// The three lists' rows: 21 of them show in a list's 361 pixels.
inline constexpr int kBookRowHeight = 17;

class ListBox;
class ScreenFrame;
class TextLabel;

// The spellbook's card panel: the battle panel's parts, with the heading in the corner.
using BookPanel = CardPanel;

class TForm4 : public Screen {
    Q_OBJECT
  public:
    explicit TForm4(ScreenContext& screens);
    ~TForm4() override;

    void FormCreate();
    void RefreshBook();
    // The city's shop-opening sequence: lists filled, first entries selected, redrawn.
    void OpenShop();

    void Label4Click();  // "--->": deck entry to the inventory
    void Label8Click();  // "<---": inventory entry to the deck
    void Label9Click();  // "Загрузить"
    void Label10Click(); // "Сохранить"
    void Label11Click(); // "В город"
    void Label13Click(); // "Удалить"
    void Label14Click(); // "Продать"
    void Label15Click(); // "Купить"

    std::unique_ptr<ScreenFrame> Frame;
    ListBox* ListBox1;  // deck
    ListBox* ListBox2;  // inventory
    ListBox* ListBox3;  // shop
    TextLabel* Label1;  // "Колода"
    TextLabel* Label2;  // deck count
    TextLabel* Label3;  // money
    TextLabel* Label5;  // "Инвентарь:"
    TextLabel* Label6;  // inventory count
    TextLabel* Label7;  // "Магазин"
    TextLabel* Label4;  // "--->"
    TextLabel* Label8;  // "<---"
    TextLabel* Label9;  // "Загрузить"
    TextLabel* Label10; // "Сохранить"
    TextLabel* Label11; // "В город"
    TextLabel* Label13; // "Удалить"
    TextLabel* Label14; // "Продать"
    TextLabel* Label15; // "Купить"
    BookPanel DeckPanel;
    BookPanel InventoryPanel;
    BookPanel ShopPanel;

  protected:
    void FormClose() override;

  private:
    void LoadLists(); // steps shared by "Загрузить" and the shop-opening sequence
};

// Moves the selected entry of `from` to the end of `to` (an empty name only leaves `from`).
void MoveSelectedEntry(ListBox& from, ListBox& to);

} // namespace zel
