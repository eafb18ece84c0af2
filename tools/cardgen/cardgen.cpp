// zelluria-cardgen: the one table of the game's 57 cards, and the writer of the three card
// files the client reads: "svoystvakart.ini" (rules), "karti.txt" (faces) and "allkatds.txt"
// (the shop list), plus the music switch "options.ini". The Russian texts of a card face are
// composed from its numbers, so what a card says and what it does cannot drift apart. It also
// writes the two starting decks for the balance simulator.
//
// Usage: zelluria-cardgen DATA_DIR [DECK_DIR]

#include "battle/cards.h"
#include "battle/records.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "core/textfile.h"

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zel {
namespace {

// Stat indices in the order of TFighterStats.
enum Stat : int {
    // Values run from 0 in declaration order and index card.Deltas directly, so this order must
    // stay the same as the stat order of TFighterStats.
    Life,
    Mana,
    Stone,
    Creatures,
    Defense1,
    Defense2,
    AntiAttack,
    ManaGrowth,
    StoneGrowth,
    CreatureGrowth,
    Defense1Growth,
    Defense2Growth,
    AntiAttackGrowth,
    LifeGrowth,
    Vampirism1,
    Vampirism1Growth,
    Vampirism2,
    Vampirism2Growth,
};

struct CardRow {
    const char* name;  // latin key, as decks and the shop hold it
    const char* title; // Russian heading (UTF-8 here, Windows-1251 in the file)
    // A stat named twice in deltas is summed by Definition.
    std::initializer_list<std::pair<Stat, int>> deltas;
    // Stored negated in the definition, so 4 becomes -4. Run rejects values outside 0 to 99.
    int attack; // attack strength, 0 for none
    // Becomes the turn mark "t" in the definition, and the line "Конец хода" on the face.
    bool endsTurn;
    int price;
    const char* flavour; // line 15, kept but not shown
};

// Prices fit the town: a new player holds 30, a victory pays 7 and a defeat 3; the cards of
// the two starting decks cost 3 to 10, the great ones up to 45.
const CardRow kCards[] = {
    // The two starting decks' cards.
    {"Miners", "Шахтёры", {{Stone, -3}, {StoneGrowth, 1}}, 0, false, 6, "Глубже копай - выше стена."},
    {"MagikHelp", "Магическая помощь", {{Mana, -3}, {ManaGrowth, 1}}, 0, false, 6, "Маленький ручеёк силы."},
    {"Vozrogdenie", "Возрождение", {{Mana, -5}, {Life, 8}}, 0, false, 8, "Башня встаёт из пепла."},
    {"MagikResors",
     "Дар стихий",
     {{Mana, -4}, {Stone, 4}, {Creatures, 3}},
     0,
     false,
     5,
     "Мана течёт в камень и плоть."},
    {"tipdva1", "Гоблины", {{Creatures, -3}}, 4, false, 4, "Мелкие, злые, быстрые."},
    {"tipdva2", "Каменная кладка", {{Stone, -3}, {Life, 3}}, 0, false, 3, "Камень к камню."},
    {"tipdva4", "Бастион", {{Stone, -4}, {Defense1, 10}}, 0, false, 9, "Стены толще - сон крепче."},
    {"tipdva5", "Надстройка", {{Stone, -5}, {Life, 6}}, 0, false, 6, "Ещё один ярус."},
    {"tipdva6", "Орки", {{Creatures, -4}}, 6, false, 6, "Топоры наточены."},
    {"tipdva7", "Логово", {{Creatures, -3}, {CreatureGrowth, 1}}, 0, false, 6, "Там, где плодятся твари."},
    {"BigBild", "Великая стройка", {{Stone, -12}, {Life, 14}}, 0, true, 12, "Вся артель за работой."},
    {"destroywall", "Таран", {{Stone, -2}, {Creatures, -5}}, 7, false, 8, "Ворота не выдержат."},
    {"Pearl of Wisdom", "Жемчужина мудрости", {{Mana, -4}, {AntiAttack, 12}}, 0, false, 9, "Мудрость отражает удар."},
    {"Magik Kristal",
     "Магический кристалл",
     {{Mana, 4}, {Stone, 2}, {Creatures, 2}},
     0,
     true,
     5,
     "Отдых у сияющего камня."},
    {"MagikMan", "Боевой маг", {{Mana, -4}}, 4, false, 7, "Молнии с кончиков пальцев."},
    {"MagikDemon", "Демон", {{Mana, -9}}, 10, true, 12, "Призыв дорого стоит."},
    {"GoblinRevolution",
     "Восстание гоблинов",
     {{Mana, -3}, {Creatures, -5}, {CreatureGrowth, 2}},
     0,
     false,
     10,
     "Гоблины требуют свободы."},
    {"RedBook", "Красная книга", {{Mana, -4}, {Vampirism1, 15}}, 0, false, 9, "Страницы пахнут кровью."},

    // Creatures.
    {"Wolves", "Волки", {{Creatures, -1}}, 2, false, 2, "Стая идёт по следу."},
    {"Archers", "Лучники", {{Creatures, -3}}, 5, false, 5, "Туча стрел."},
    {"Knight", "Рыцарь", {{Creatures, -6}, {Defense1, 5}}, 9, false, 11, "Щит и меч."},
    {"Troll", "Тролль", {{Creatures, -7}}, 12, false, 12, "Тяжёлая дубина."},
    {"Ogre", "Людоед", {{Creatures, -9}}, 16, true, 15, "Голоден всегда."},
    {"Dragon", "Дракон", {{Mana, -6}, {Creatures, -12}}, 26, true, 40, "Небо горит."},
    {"Catapult", "Катапульта", {{Stone, -4}, {Creatures, -4}}, 10, false, 10, "Камни летят за стены."},
    {"Berserk", "Берсерк", {{Creatures, -4}, {Life, -2}}, 9, false, 8, "Боли он не чувствует."},
    {"Bats", "Летучие мыши", {{Creatures, -3}, {Vampirism1, 5}}, 4, false, 6, "Пьют кровь врага."},
    {"Griffin", "Грифон", {{Creatures, -8}, {Life, 2}}, 11, false, 14, "Гнездо на вашей башне."},
    {"Barbarians", "Варвары", {{Creatures, -5}}, 11, true, 9, "Набег и прочь."},
    {"Giant", "Великан", {{Creatures, -14}}, 22, false, 30, "Шаг - и стены дрожат."},

    // Spells.
    {"Fireball", "Огненный шар", {{Mana, -4}}, 6, false, 6, "Жарко."},
    {"Lightning", "Молния", {{Mana, -7}}, 11, false, 12, "Гром следом."},
    {"Meteor", "Метеор", {{Mana, -15}}, 27, true, 35, "Звезда упала на врага."},
    {"Healing", "Исцеление", {{Mana, -3}, {Life, 3}}, 0, false, 4, "Раны затягиваются."},
    {"Mana Spring", "Источник маны", {{Mana, -6}, {ManaGrowth, 2}}, 0, true, 14, "Бьёт из-под земли."},
    {"Mirror", "Зеркало", {{Mana, -6}, {AntiAttack, 20}}, 0, false, 12, "Удар вернётся."},
    {"Thorns", "Шипы", {{Mana, -9}, {AntiAttackGrowth, 2}}, 0, true, 18, "Растут с каждым днём."},
    {"Blood Rite", "Кровавый обряд", {{Mana, -7}, {Vampirism1Growth, 3}}, 0, true, 18, "Жажда растёт."},
    {"Vampire", "Вампир", {{Mana, -5}, {Creatures, -3}, {Vampirism2, 2}}, 6, false, 13, "Ночной гость."},
    {"Night Feast", "Ночной пир", {{Mana, -8}, {Vampirism2Growth, 1}}, 0, true, 20, "Пир до рассвета."},
    {"Magic Shield", "Волшебный щит", {{Mana, -5}, {Defense1, 15}}, 0, false, 9, "Невидимая стена."},
    {"Blessing", "Благословение", {{Mana, -10}, {LifeGrowth, 1}}, 0, true, 22, "Башня растёт сама."},

    // Building.
    {"Quarry", "Каменоломня", {{Stone, -6}, {StoneGrowth, 2}}, 0, true, 14, "Гора камня."},
    {"Palisade", "Частокол", {{Stone, -4}, {Defense2, 1}}, 0, false, 7, "Острые колья."},
    {"Moat", "Ров", {{Stone, -8}, {Defense2, 2}}, 0, false, 13, "Глубокий и мокрый."},
    {"Fortress", "Крепость", {{Stone, -16}, {Life, 10}, {Defense2, 2}}, 0, true, 28, "Не взять и за год."},
    {"Foundation", "Фундамент", {{Stone, -9}, {LifeGrowth, 1}}, 0, true, 20, "Основа всего."},
    {"Mason", "Каменщик", {{Stone, -2}, {Life, 2}}, 0, false, 2, "Работа спорится."},
    {"Citadel", "Цитадель", {{Stone, -20}, {Life, 22}}, 0, true, 45, "Выше облаков."},
    {"Smithy", "Кузница", {{Stone, -12}, {Creatures, -4}, {Defense2Growth, 1}}, 0, true, 30, "Латы для стен."},
    {"Stone Skin", "Каменная кожа", {{Stone, -10}, {Defense1Growth, 2}}, 0, true, 24, "Башня твердеет."},
    {"Watchtower", "Дозорная башня", {{Stone, -5}, {Life, 3}, {AntiAttack, 5}}, 0, false, 8, "Враг виден издалека."},

    // Trade.
    {"Market", "Рынок", {{Stone, -4}, {Mana, 5}}, 0, false, 5, "Камень на ману."},
    {"Barracks", "Казармы", {{Stone, -5}, {CreatureGrowth, 1}}, 0, false, 9, "Новобранцы каждый день."},
    {"Alchemist", "Алхимик", {{Mana, -3}, {Stone, 4}}, 0, false, 5, "Из маны - камень."},
    {"Druid", "Друид", {{Mana, -4}, {CreatureGrowth, 1}}, 0, false, 8, "Лес полон зверья."},
    {"Sacrifice", "Жертва", {{Life, -4}, {Mana, 8}}, 0, false, 4, "Сила в обмен на камень башни."},
};

// A name may repeat to give several copies. Run checks that every entry names a card in kCards,
// and the list is written as stroitel.txt.
const char* const kBuilderDeck[kDeckSize] = {
    "Miners",        "Miners",  "MagikHelp",   "MagikHelp", "Vozrogdenie", "MagikResors",     "tipdva2",
    "tipdva2",       "BigBild", "tipdva5",     "tipdva7",   "destroywall", "Pearl of Wisdom", "Magik Kristal",
    "Magik Kristal", "tipdva5", "destroywall", "tipdva4",   "MagikMan",    "MagikMan",
};

// Checked and written like kBuilderDeck, as polkovodec.txt.
const char* const kWarlordDeck[kDeckSize] = {
    "tipdva1",         "tipdva1",       "MagikDemon",    "tipdva6",          "tipdva6",   "tipdva7",  "destroywall",
    "Pearl of Wisdom", "Magik Kristal", "Magik Kristal", "GoblinRevolution", "MagikHelp", "RedBook",  "RedBook",
    "tipdva2",         "tipdva5",       "tipdva1",       "tipdva6",          "tipdva6",   "MagikMan",
};

// The card files are Windows-1251; a text the code page cannot hold is a mistake in the table.
std::string ToWindows1251(const std::string& utf8) {
    // The conversion back to UTF-8 must give the input exactly. Any difference means some
    // character did not survive, and the error stops the run before any file is written.
    const std::string bytes = Cp1251FromUtf8(utf8);
    if (Utf8FromCp1251(bytes) != utf8) {
        throw GameError("text has no Windows-1251 form: " + utf8);
    }
    return bytes;
}

std::string Signed(int v) {
    // Only positive numbers get a "+", because negatives already carry "-". So 3 gives "+3", -5
    // gives "-5" and 0 gives "0".
    return (v > 0 ? "+" : "") + std::to_string(v);
}

// One description line per effect, in the words the battle screen's resource cells use.
std::string DescribeDelta(Stat stat, int v) {
    // Defense1, AntiAttack, Vampirism1 and their growths get a "%". For example, Defense1 with 10
    // gives "Защита1 +10%".
    const std::string s = Signed(v);
    switch (stat) {
    case Life:
        return "Башня " + s;
    case Mana:
        return "Мана " + s;
    case Stone:
        return "Камень " + s;
    case Creatures:
        return "Существа " + s;
    case Defense1:
        return "Защита1 " + s + "%";
    case Defense2:
        return "Защита2 " + s;
    case AntiAttack:
        return "Антиатака " + s + "%";
    case ManaGrowth:
        return "Рост маны " + s;
    case StoneGrowth:
        return "Рост камня " + s;
    case CreatureGrowth:
        return "Рост существ " + s;
    case Defense1Growth:
        return "Рост защиты1 " + s + "%";
    case Defense2Growth:
        return "Рост защиты2 " + s;
    case AntiAttackGrowth:
        return "Рост антиат. " + s + "%";
    case LifeGrowth:
        return "Рост башни " + s;
    case Vampirism1:
        return "Вампиризм1 " + s + "%";
    case Vampirism1Growth:
        return "Рост вампир.1 " + s + "%";
    case Vampirism2:
        return "Вампиризм2 " + s;
    case Vampirism2Growth:
        return "Рост вампир.2 " + s;
    }
    // Reached only for a value outside the enumerators; the line is then empty.
    return {};
}

// The school of a card decides its frame: what it mostly spends.
std::string FrameFile(const TSvoystvaKart& card) {
    // Deltas are negated so that spending counts as positive. A gain becomes negative and so never
    // wins the comparison.
    const int mana = -card.Deltas.Mana;
    const int stone = -card.Deltas.Stone;
    const int creatures = -card.Deltas.Creatures;
    // Spends nothing, as for Sacrifice (Life -4, Mana +8 gives mana -8, stone 0, creatures 0), so
    // it gets the gold frame.
    if (mana <= 0 && stone <= 0 && creatures <= 0) {
        return "ramka_zoloto.bmp";
    }
    // Ties go to creatures, then to stone. Catapult (Stone -4, Creatures -4) takes the creature
    // frame. Market (Stone -4, Mana +5) has stone 4, which beats mana -5 and creatures 0, so it
    // takes the stone frame.
    if (creatures >= mana && creatures >= stone) {
        return "ramka_tvari.bmp";
    }
    if (stone >= mana) {
        return "ramka_kamen.bmp";
    }
    return "ramka_mana.bmp";
}

std::string IllustrationFile(const std::string& name) {
    // Drops spaces and lowers only ASCII capitals. "Pearl of Wisdom" becomes
    // "kart_pearlofwisdom.jpg".
    std::string slug;
    for (char c : name) {
        if (c != ' ') {
            slug += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return "kart_" + slug + ".jpg";
}

std::string Cost(int delta) {
    // A gain shows as cost 0. Magik Kristal's Mana +4 gives "0", and Mana -9 gives "9".
    return std::to_string(delta < 0 ? -delta : 0);
}

TSvoystvaKart Definition(const CardRow& row) {
    TSvoystvaKart card;
    card.Name = row.name;
    for (auto [stat, v] : row.deltas) {
        // Accumulates, so a stat listed twice adds up.
        card.Deltas[stat] += v;
    }
    // The definition holds attack as a negative number.
    card.Attack = -row.attack;
    // A space, not an empty string, marks a card that does not end the turn.
    card.TurnMark = row.endsTurn ? "t" : " ";
    card.Price = row.price;
    return card;
}

TKarta Face(const CardRow& row, const TSvoystvaKart& card) {
    // Effect lines in order: attack, then costs, then every other non-zero delta, then the
    // end-of-turn line. Fortress (Stone -16, Life 10, Defense2 2, ends turn) gives "Камень -16",
    // "Башня +10", "Защита2 +2", "Конец хода".
    std::vector<std::string> lines;
    if (row.attack > 0) {
        lines.push_back("Атака " + std::to_string(row.attack));
    }
    // Costs first, then gains, both in stat order: the order the resource panel reads.
    for (int k = 0; k < TFighterStats::kCount; ++k) {
        // A cost is a negative Mana, Stone or Creatures delta. The second loop skips exactly these
        // and takes everything else that is non-zero, including gains of the same three stats.
        if ((k == Mana || k == Stone || k == Creatures) && card.Deltas[k] < 0) {
            lines.push_back(DescribeDelta(static_cast<Stat>(k), card.Deltas[k]));
        }
    }
    for (int k = 0; k < TFighterStats::kCount; ++k) {
        const int v = card.Deltas[k];
        if (v != 0 && !((k == Mana || k == Stone || k == Creatures) && v < 0)) {
            lines.push_back(DescribeDelta(static_cast<Stat>(k), v));
        }
    }
    if (row.endsTurn) {
        lines.push_back("Конец хода");
    }
    // The face has seven effect lines, 8 to 14, so an eighth effect is an error rather than a
    // dropped line.
    if (lines.size() > 7) {
        throw GameError(std::string("card ") + row.name + " has more effects than its seven text lines hold");
    }
    lines.resize(7);

    TKarta face;
    face.Line(1) = row.name;
    face.Line(2) = IllustrationFile(row.name);
    face.Line(3) = FrameFile(card);
    face.Line(4) = Cost(card.Deltas.Mana);
    face.Line(5) = Cost(card.Deltas.Stone);
    face.Line(6) = Cost(card.Deltas.Creatures);
    face.Line(7) = ToWindows1251(row.title);
    for (int i = 0; i < 7; ++i) {
        face.Line(8 + i) = ToWindows1251(lines[static_cast<std::size_t>(i)]);
    }
    face.Line(15) = ToWindows1251(row.flavour);
    return face;
}

// Reports a failed table rule as a GameError, which main prints with exit code 1.
void Check(bool ok, const std::string& what) {
    if (!ok) {
        throw GameError(what);
    }
}

// Every check and every conversion runs before the first WriteTextLines. So a bad table leaves no
// files from this run.
int Run(const std::string& dataDir, const std::string& deckDir) {
    // The size must match kCardKinds from the battle headers, so the game and the table agree on
    // the card count.
    Check(std::size(kCards) == static_cast<std::size_t>(kCardKinds),
          "the table holds " + std::to_string(std::size(kCards)) + " cards, not 57");
    std::set<std::string> names;
    std::vector<std::string> definitions;
    std::vector<std::string> texts;
    std::vector<std::string> shop;
    for (const CardRow& row : kCards) {
        // The set's insert reports false for a name already present. The set later also checks the
        // deck names.
        Check(names.insert(row.name).second, std::string("duplicate card ") + row.name);
        const TSvoystvaKart card = Definition(row);
        Check(row.attack >= 0 && row.attack <= 99, std::string("attack out of range: ") + row.name);
        const std::string line = FormatDefinitionLine(card);
        TSvoystvaKart back;
        // Only Deltas, Attack and Price are compared. Name and TurnMark are not checked in the
        // round trip.
        ParseDefinitionLine(line, back); // every number must survive its three characters
        Check(back.Deltas == card.Deltas && back.Attack == card.Attack && back.Price == card.Price,
              std::string("a field does not fit three characters: ") + row.name);
        // svoystvakart.ini holds two lines per card: the name, then its definition line.
        definitions.push_back(row.name);
        definitions.push_back(line);
        const TKarta face = Face(row, card);
        // karti.txt is the faces in table order, one block of lines per card.
        texts.insert(texts.end(), face.Lines.begin(), face.Lines.end());
        // allkatds.txt lists every card, in table order.
        shop.push_back(row.name);
    }
    // Only membership is checked, so repeated cards in a deck pass.
    for (const auto* deck : {kBuilderDeck, kWarlordDeck}) {
        for (int i = 0; i < kDeckSize; ++i) {
            Check(names.count(deck[i]) == 1, std::string("deck card without a definition: ") + deck[i]);
        }
    }
    WriteTextLines(dataDir + "/svoystvakart.ini", definitions);
    WriteTextLines(dataDir + "/karti.txt", texts);
    WriteTextLines(dataDir + "/allkatds.txt", shop);
    WriteTextLines(dataDir + "/options.ini", {"true"}); // music on for a new installation
    // main passes an empty string when DECK_DIR is absent, and then no deck files are written.
    if (!deckDir.empty()) {
        WriteTextLines(deckDir + "/stroitel.txt", std::vector<std::string>(kBuilderDeck, kBuilderDeck + kDeckSize));
        WriteTextLines(deckDir + "/polkovodec.txt", std::vector<std::string>(kWarlordDeck, kWarlordDeck + kDeckSize));
    }
    return 0;
}

} // namespace
} // namespace zel

// Exit code 2 means bad arguments, 1 means a failed check or write, and 0 means success.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zelluria-cardgen DATA_DIR [DECK_DIR]\n");
        return 2;
    }
    try {
        // The second argument is optional; without it Run gets an empty deck directory.
        return zel::Run(argv[1], argc == 3 ? argv[2] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelluria-cardgen: %s\n", e.what());
        return 1;
    }
}
