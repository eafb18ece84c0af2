#pragma once
// A working directory for zelluria-peer: the fixture catalogue, a deck cycling through it and
// a starting profile with 30 money, written with the client's own file operations.

#include "account/profilefiles.h"
#include "battle/cards.h"
#include "battle/turncycle.h"
#include "core/textfile.h"
#include "testing/headlessduel.h"

#include <QDir>
#include <QString>

namespace zel::test {

inline void PreparePeerWorkDir(const QString& dir, int money = 30) {
    GameState g;
    FillFixtureCatalogue(g.CardCatalogue);
    std::vector<std::string> lines;
    for (int i = 0; i < kCardKinds; ++i) {
        const TSvoystvaKart& card = g.CardCatalogue[static_cast<std::size_t>(i)];
        lines.push_back(card.Name.empty() ? "Unused" + std::to_string(i) : card.Name);
        lines.push_back(FormatDefinitionLine(card));
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir);
    WriteTextLines("svoystvakart.ini", lines);
    for (int i = 0; i < kDeckSize; ++i) {
        g.Deck[static_cast<std::size_t>(i)] = g.CardCatalogue[static_cast<std::size_t>(i % 9)].Name;
    }
    g.Profile.Money = money;
    g.Profile.BaseStats = PlaceholderOpponentStats();
    WriteDeckFile(g);
    WriteProfileFile(g);
    QDir::setCurrent(previous);
}

} // namespace zel::test
