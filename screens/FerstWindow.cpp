/*
 * Builds the login screen and paints the still title scene that stands in when no other scene is
 * supplied. The constructor places pictures, fields and buttons at fixed spots and pairs each
 * button with a picture that runs the same handler. It also starts the poll timer, whose every
 * tick runs the duel's PollTick through the Duel role. Log-in goes through the Account role with a
 * callback that locks the fields and enters the town.
 */
#include "screens/FerstWindow.h"

#include "account/accountkey.h"
#include "screens/Cazino.h"
#include "screens/gorod.h"
#include "screens/options.h"
#include "screens/registr.h"
#include "ui/controls.h"
#include "ui/picture.h"
#include "ui/text.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace zel {

TitlePicture::TitlePicture(QWidget* parent) : QWidget(parent) {}

// The picture is converted to a pixmap once, here, so paintEvent only draws. update schedules a
// repaint with the new picture.
void TitlePicture::SetBackdrop(const QImage& picture) {
    backdrop_ = QPixmap::fromImage(picture);
    update();
}

void TitlePicture::SetRingTexture(const QImage& picture) {
    ring_ = QPixmap::fromImage(picture);
    update();
}

void PaintTitleStill(QPainter& p, const QRect& area, const QPixmap& backdrop, const QPixmap& ringTexture) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (backdrop.isNull()) {
        p.fillRect(area, QColor(35, 142, 107)); // the scene's fog colour
    } else {
        p.drawPixmap(area, backdrop);
    }
    // The ring's outer edge is inset 48 px on each side and its hole another 22 px. On the
    // 497-pixel scene, the band runs from 401 px across down to 357 px across.
    const QRectF outer(area.left() + 48, area.top() + 48, area.width() - 96, area.height() - 96);
    QPainterPath ring;
    ring.addEllipse(outer);
    // A path's default fill rule is odd-even, so the inner ellipse stays a hole and only the band
    // between the two is filled.
    ring.addEllipse(outer.adjusted(22, 22, -22, -22));
    if (ringTexture.isNull()) {
        p.fillPath(ring, QColor(128, 89, 43));
    } else {
        p.fillPath(ring, QBrush(ringTexture));
    }
    QFont title = CaptionFont(64, false);
    p.setFont(title);
    p.setPen(QColor(192, 192, 192));
    p.drawText(QRect(area.left(), area.top() + 60, area.width(), 100), Qt::AlignHCenter, QStringLiteral("Orvandus"));
    // save and restore give the painter back in the state the caller passed it, so the function
    // can draw into any painter.
    p.restore();
}

void TitlePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintTitleStill(p, rect(), backdrop_, ring_);
}

TForm3::TForm3(ScreenContext& screens)
    : Screen(screens, {QStringLiteral("Зеллурия"), {157, 171}, {497, 491}, Border::ToolWindow}) {
    SetBackgroundColour(this, QColor(185, 181, 155));
    Image1 = new PictureBox(this, 0, 0, 497, 491);
    Image1->SetAutoSize(true);
    Image2 = new PictureBox(this, 8, 96, 289, 33);
    Image3 = new PictureBox(this, 0, 144, 305, 33);
    Image4 = new PictureBox(this, 125, 288, 70, 25);
    Image5 = new PictureBox(this, 93, 312, 145, 25);
    Image6 = new PictureBox(this, 270, 280, 47, 57);
    Scene = screens.CreateTitleScene(this);
    // CreateTitleScene may return null; the still picture then stands in, so Scene is never null
    // after this.
    if (!Scene) {
        Scene = new TitlePicture(this);
    }
    Scene->Widget()->setGeometry(0, 0, 497, 497);

    const QFont fieldFont = CaptionFont(19);
    Edit2 = new LineEdit(this, 168, 248, 150, 28, QStringLiteral("Name"));
    Edit3 = new LineEdit(this, 168, 280, 150, 28);
    Edit3->setEchoMode(QLineEdit::Password);
    for (auto* edit : {Edit2, Edit3}) {
        edit->setFont(fieldFont);
        edit->setFrame(false);
        edit->setStyleSheet(QStringLiteral("border: 1px solid gray; background: rgb(185, 181, 155);"));
        edit->setToolTip(QStringLiteral("Гостевой вход: User"));
    }
    BitBtn1 = MakeButton(this, 360, 208, 137, 25, QStringLiteral("Соедениться с сервером"));
    BitBtn2 = MakeButton(this, 360, 240, 137, 25, QStringLiteral("Разъедениться"));
    BitBtn3 = MakeButton(this, 424, 280, 75, 25, QStringLiteral("Зайти"));
    BitBtn4 = MakeButton(this, 424, 312, 75, 25, QStringLiteral("Регистрация"));

    ServerState = new TextLabel(this, 297, 182, QString(), 200, 22);
    ServerState->setFont(CaptionFont(14, true));
    ServerState->setAlignment(Qt::AlignCenter);
    // The caption starts in the closed state, before any attempt to connect.
    ShowServerState(false);
    Wire(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
    Wire(Image2, &PictureBox::clicked, [this] { BitBtn1Click(); });
    Wire(BitBtn2, &QPushButton::clicked, [this] { BitBtn2Click(); });
    Wire(Image3, &PictureBox::clicked, [this] { BitBtn2Click(); });
    Wire(BitBtn3, &QPushButton::clicked, [this] { BitBtn3Click(); });
    Wire(Image4, &PictureBox::clicked, [this] { BitBtn3Click(); });
    Wire(BitBtn4, &QPushButton::clicked, [this] { BitBtn4Click(); });
    Wire(Image5, &PictureBox::clicked, [this] { BitBtn4Click(); });
    Wire(Image6, &PictureBox::clicked, [this] { LeaveProgram(); });

    // The timer is started in the constructor, so polling runs from the moment this screen exists,
    // before log-in or any connection.
    Timer = new QTimer(this);
    Timer->setInterval(kPollIntervalMs);
    Wire(Timer, &QTimer::timeout, [this] { TimerTimer(); });
    Timer->start();

    Handle([this] { FormCreate(); });
}

void TForm3::FormCreate() {
    Image1->LoadFromFile("ferstwin.bmp");
    // A tune that fails to start is silent and changes nothing else: the scene's look must not
    // depend on a sound card.
    if (Screens().MusicOn()) {
        Screens().Music().PlayRandomTune();
    }
    // Both pictures come from the shared cache after the scene is built. Until they arrive, a
    // TitlePicture paints the plain fill and the brown ring.
    Scene->SetRingTexture(PictureCache::Shared().Get("STONEGRY.JPG", false).toImage());
    Scene->SetBackdrop(PictureCache::Shared().Get("Grass256_test07.jpg", false).toImage());
}

std::string TForm3::AccountKey() const {
    // The key is built fresh from the fields' current text on every call; nothing is kept between
    // calls.
    return zel::AccountKey(Edit2->Text(), Edit3->Text());
}

void TForm3::BitBtn1Click() {
    Screens().Account().ConnectServer();
    // The caption is set from ServerOpen after the attempt, so a connect that fails shows as
    // closed instead of being taken as open.
    ShowServerState(Screens().Account().ServerOpen());
}

void TForm3::BitBtn2Click() {
    Screens().Account().DisconnectServer();
    ShowServerState(Screens().Account().ServerOpen());
}

void TForm3::ShowServerState(bool open) {
    ServerState->SetCaption(open ? QStringLiteral("Сервер: соединение открыто")
                                 : QStringLiteral("Сервер: нет соединения"));
    // Only the text colour follows the state: green when open, red when closed. The plate's alpha
    // of 220 lets a little of the scene show through.
    ServerState->setStyleSheet(
        QStringLiteral("background: rgba(240, 228, 196, 220); border-radius: 4px; color: %1;")
            .arg(open ? QStringLiteral("rgb(20, 110, 20)") : QStringLiteral("rgb(150, 30, 20)")));
}

void TForm3::BitBtn3Click() {
    // A refused key or a failed profile load throws before the town is entered, leaving the
    // fields editable; once entered, the key stays fixed for every later load and save.
    Screens().Account().LogIn(Edit2->Text(), Edit3->Text(), [this] {
        Edit2->setEnabled(false);
        Edit3->setEnabled(false);
        hide();
        Screens().Nav().Show(ScreenId::City);
    });
}

void TForm3::BitBtn4Click() {
    Screens().Nav().Show(ScreenId::Registration);
}

void TForm3::LeaveProgram() {
    // The transfer connection is ended before the main form is closed. Image6 and the close box
    // both take this same path.
    Screens().Account().DisconnectTransfer();
    Screens().Nav().CloseMainForm();
}

void TForm3::FormClose() {
    LeaveProgram();
}

void TForm3::TimerTimer() {
    // The tick runs through the Duel role, so this timer and a PollLoop's timer run the same
    // PollTick.
    Screens().Duel().PollTick();
}

} // namespace zel
