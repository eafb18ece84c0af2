#include "support.h"

#include "account/accountkey.h"
#include "battle/cards.h"
#include "core/error.h"
#include "core/textfile.h"

#include <QImage>

#include <unistd.h>

#include <stdexcept>

namespace zel::test {

// Numbering starts at 1: FixtureCardName(1) is "Card1", which the tests compare with catalogue
// index 0.
std::string FixtureCardName(int n) {
    return "Card" + std::to_string(n);
}
std::string FixtureIllustration(int n) {
    return "art" + std::to_string(n) + ".jpg";
}
std::string FixtureCardFrame(int n) {
    return "frame" + std::to_string(n) + ".bmp";
}

void WritePicture(const std::string& fileName, int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // A bottom-left pixel of its own: a transparent control leaves out only that colour.
    image.setPixelColor(0, height - 1, Qt::white);
    QString lower = QString::fromStdString(fileName).toLower();
    // The extension check ignores case, so "b.JPG" is written as JPEG. Every other name, ".png"
    // included, is written as BMP.
    const bool jpeg = lower.endsWith(QStringLiteral(".jpg")) || lower.endsWith(QStringLiteral(".jpeg"));
    // A failed save throws std::runtime_error naming the file, which ends the fixture setup.
    if (!image.save(QString::fromStdString(fileName), jpeg ? "JPEG" : "BMP")) {
        throw std::runtime_error("cannot write " + fileName);
    }
}

namespace {

// Writes every file the screens read at start-up into the current directory, so it must run only
// after WorkingDirectory has changed into the temporary directory.
void WriteFixtures() {
    struct Picture {
        const char* name;
        int w;
        int h;
        QColor colour;
    };
    const Picture pictures[] = {
        {"ugol1.bmp", 102, 102, QColor(90, 60, 30)},     {"ugol2.bmp", 102, 102, QColor(90, 60, 30)},
        {"ugol3.bmp", 102, 102, QColor(90, 60, 30)},     {"ugol4.bmp", 102, 102, QColor(90, 60, 30)},
        {"bok1.bmp", 43, 60, QColor(120, 80, 40)},       {"bok3.bmp", 43, 60, QColor(120, 80, 40)},
        {"bok2.bmp", 60, 43, QColor(120, 80, 40)},       {"bok4.bmp", 60, 43, QColor(120, 80, 40)},
        {"backgr2.bmp", 64, 64, QColor(200, 180, 140)},  {"CEDFENCE1.JPG", 64, 128, QColor(100, 70, 50)},
        {"900004.JPG", 64, 128, QColor(60, 90, 140)},    {"tower.bmp", 45, 614, QColor(150, 150, 150)},
        {"tower1.bmp", 68, 93, QColor(180, 40, 40)},     {"tower2.bmp", 68, 93, QColor(40, 40, 180)},
        {"resors.bmp", 257, 257, QColor(210, 190, 120)}, {"XINGPL.bmp", 32, 32, QColor(0, 160, 0)},
        {"XINGPL1.bmp", 32, 32, QColor(160, 0, 0)},      {"ferstwin.bmp", 497, 491, QColor(185, 181, 155)},
        {"STONEGRY.JPG", 64, 64, QColor(128, 128, 128)}, {"Grass256_test07.jpg", 64, 64, QColor(40, 120, 40)},
    };
    for (const auto& p : pictures) {
        WritePicture(p.name, p.w, p.h, p.colour);
    }
    // 253x236 is the same as the registration screen's client size in kScreens.
    WritePicture("registr.bmp", 253, 236, QColor(214, 190, 140));
    std::vector<std::string> definitions;
    std::vector<std::string> texts;
    std::vector<std::string> shop;
    // Each card adds two lines to svoystvakart.ini (its name and its formatted definition),
    // fifteen lines to karti.txt and one line to allkatds.txt, and gets two pictures of its own.
    for (int n = 1; n <= kFixtureCards; ++n) {
        TSvoystvaKart card;
        card.Name = FixtureCardName(n);
        // Small, varied values: card 5 gets Mana -1 (5 % 4), Attack -5 (5 % 7) and Price 5.
        card.Deltas.Mana = -(n % 4);
        card.Attack = -(n % 7);
        card.Price = n;
        definitions.push_back(card.Name);
        definitions.push_back(FormatDefinitionLine(card));
        texts.push_back(card.Name);
        texts.push_back(FixtureIllustration(n));
        texts.push_back(FixtureCardFrame(n));
        // The fourth text line is n % 4, followed by two zeros and a heading.
        texts.push_back(std::to_string(n % 4));
        texts.push_back("0");
        texts.push_back("0");
        texts.push_back("Heading " + std::to_string(n));
        // Seven body lines, numbered 8 to 14, then a blank line that ends the card's block.
        for (int line = 8; line <= 14; ++line) {
            texts.push_back("line " + std::to_string(line) + " of " + std::to_string(n));
        }
        texts.push_back("");
        shop.push_back(card.Name);
        // Hue steps of 37 and 53 degrees give neighbouring cards different colours. Card 10, for
        // example, gets hue 370 % 360 = 10.
        WritePicture(FixtureIllustration(n), 32, 24, QColor::fromHsv((n * 37) % 360, 200, 220));
        WritePicture(FixtureCardFrame(n), 36, 58, QColor::fromHsv((n * 53) % 360, 120, 160));
    }
    WriteTextLines("svoystvakart.ini", definitions);
    WriteTextLines("karti.txt", texts);
    WriteTextLines("allkatds.txt", shop);
    // The default options turn the music off. Tests that need another value overwrite this file
    // after the directory is built.
    WriteTextLines("options.ini", {"false"});
}

} // namespace

WorkingDirectory::WorkingDirectory() {
    char cwd[4096];
    // If getcwd fails, "/" is kept as the directory to return to.
    previous_ = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
    // Throws before anything is written if the temporary directory could not be made or entered,
    // so fixtures never land in the caller's directory.
    if (!dir_.isValid() || chdir(dir_.path().toLocal8Bit().constData()) != 0) {
        throw std::runtime_error("cannot enter a temporary directory");
    }
    WriteFixtures();
}

WorkingDirectory::~WorkingDirectory() {
    // The result is ignored because a destructor cannot usefully throw.
    if (chdir(previous_.c_str()) != 0) {
        // nothing better to do in a destructor
    }
}

std::string WorkingDirectory::Path() const {
    return dir_.path().toStdString();
}

// Runs the hook if it is set. ConnectServer, DisconnectServer and Register pass nullptr, so those
// calls are always refused with kNotConnected.
void TestAccount::Call(const std::function<void()>& hook) {
    if (!hook) {
        throw GameError(kNotConnected);
    }
    hook();
}

// Unlike the other calls, an unset hook here is simply skipped rather than refused.
void TestAccount::DisconnectTransfer() {
    if (DisconnectTransferHook) {
        DisconnectTransferHook();
    }
}

// The account key is checked before any hook runs, so a refused name throws before LoadProfile
// records anything. Only after the profile hook and enterTown does it load the card texts into the
// shared game state.
void TestAccount::LogIn(const std::string& name, const std::string& password, const std::function<void()>& enterTown) {
    CheckAccountKey(AccountKey(name, password));
    LoadProfile();
    enterTown();
    LoadCardTexts(game_.CardTexts);
}

Client::Client() {
    // A fixed seed makes every random draw, such as the casino's, repeat the same way from run to
    // run.
    game.Rng.seed(11);
    screens.UseAccount(&account);
    screens.UseMusic(&music);
}

void StubAccount(Client& c) {
    TestAccount& h = c.account;
    // Each recorder captures the Client by reference, so the Client must outlive every hook set
    // here.
    auto note = [&c](const char* what) { return [&c, what] { c.events.emplace_back(what); }; };
    h.LoadDeckHook = note("LoadDeck");
    h.LoadProfileHook = note("LoadProfile");
    h.SaveProfileHook = note("SaveProfile");
    h.LoadInventoryHook = note("LoadInventory");
    h.SaveDeckHook = note("SaveDeck");
    h.SaveInventoryHook = note("SaveInventory");
    h.DisconnectTransferHook = note("DisconnectTransfer");
    // The program-end request is recorded as an event too, so a test can see it without the
    // process stopping.
    c.screens.SetEndProgram(note("EndProgram"));
}

} // namespace zel::test
