/*
 * Holds the music setting in "options.ini". ReadOptions applies the file's first line at start-up.
 * The options window's switch flips the setting, redraws the switch picture, rewrites the file and
 * stops or starts the music. Nothing in this file updates the server-state and address labels
 * after they are created.
 */
#include "screens/options.h"

#include "core/textfile.h"
#include "ui/controls.h"
#include "ui/frame.h"
#include "ui/picture.h"

namespace zel {

void ReadOptions(ScreenContext& screens) {
    const auto lines = ReadTextLines("options.ini");
    // An empty file gives an empty first line, which matches neither word, so the current setting
    // stays.
    const std::string first = lines.empty() ? std::string() : lines.front();
    if (first == "true") {
        screens.MusicOn() = true;
    } else if (first == "false") {
        screens.MusicOn() = false;
    }
}

TForm10::TForm10(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Опции"), {192, 114}, {264, 324}, Border::None}) {
    Frame = std::make_unique<ScreenFrame>(this, FrameMeasures{264, 324, true, true, false, true, {178}, {238}});
    const QFont font = DefaultFormFont();
    Label3 = MakeLabel(this, 48, 136, QStringLiteral("Состояние сервера:"), font);
    // These two captions are the starting texts; no code in this file changes them.
    Label2 = MakeLabel(this, 152, 136, QStringLiteral("не соеденены"), font);
    Label1 = MakeLabel(this, 72, 152, QStringLiteral("Label1"), font);
    Image10 = new PictureBox(this, 112, 168, 32, 32);
    Image10->SetTransparent(true);
    Label4 = MakeLabel(this, 104, 240, QStringLiteral("Закрыть"), CaptionFont(15, true), QColor(128, 64, 64));
    Label4->resize(59, 17);
    Wire(Image10, &PictureBox::clicked, [this] { SwitchClick(); });
    Wire(Label4, &TextLabel::clicked, [this] { Label4Click(); });
    Handle([this] { FormCreate(); });
}

TForm10::~TForm10() = default;

void TForm10::ShowSwitch() {
    // The window shows no hints; the hint text is kept on the switch all the same.
    const bool on = Screens().MusicOn();
    SwitchHint = on ? QStringLiteral("Выключить музыку") : QStringLiteral("Включить музыку");
    // The switch picture follows the current state, one bitmap for on and another for off.
    Image10->LoadFromFile(on ? "XINGPL.bmp" : "XINGPL1.bmp");
}

void TForm10::FormCreate() {
    ShowSwitch();
    Frame->Load();
}

void TForm10::SwitchClick() {
    ScreenContext& s = Screens();
    if (s.MusicOn()) {
        // Off before the stop, so the player's end notification starts nothing.
        s.MusicOn() = false;
        ShowSwitch();
        s.Music().StopMusic();
        WriteTextLines("options.ini", {"false"});
    } else {
        // Turning the music on sets the flag, the picture and the file before playback starts, the
        // reverse of the off order above.
        s.MusicOn() = true;
        ShowSwitch();
        WriteTextLines("options.ini", {"true"});
        s.Music().PlayRandomTune();
    }
}

// Only hides the window, so it reopens with its switch as it was left.
void TForm10::Label4Click() {
    hide();
}

} // namespace zel
