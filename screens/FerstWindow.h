#pragma once
// The login screen: name and password, the account server's connect and disconnect, the way
// to registration and into the town. It lives for the whole run, hidden after log-in, because
// the poll timer runs on it. The title scene behind the controls is a picture area here.

#include "screens/roles.h"
#include "ui/form.h"

#include <QPushButton>

class QTimer;

class QPainter;

namespace zel {

class LineEdit;
class PictureBox;
class TextLabel;

// The title as a still picture: the backdrop and the textured ring under "Orvandus". Either
// picture may be null (a haze, a brown ring).
void PaintTitleStill(QPainter& painter, const QRect& area, const QPixmap& backdrop, const QPixmap& ringTexture);

// The title scene where there is no OpenGL: the backdrop and ring textures, painted once loaded.
class TitlePicture : public QWidget, public TitleView {
    Q_OBJECT
  public:
    explicit TitlePicture(QWidget* parent);
    QWidget* Widget() override { return this; }
    void SetBackdrop(const QImage& picture) override;
    void SetRingTexture(const QImage& picture) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap backdrop_;
    QPixmap ring_;
};

class TForm3 : public Screen {
    Q_OBJECT
  public:
    explicit TForm3(ScreenContext& screens);

    // The account key: the name immediately followed by the password, as bytes.
    std::string AccountKey() const;

    void FormCreate();
    void BitBtn1Click(); // "Соедениться с сервером"
    void BitBtn2Click(); // "Разъедениться"
    void BitBtn3Click(); // "Зайти": log in
    void BitBtn4Click(); // "Регистрация"
    void LeaveProgram(); // Image6 and the window's close box
    void TimerTimer();   // the poll loop, every 10 ms
    // "Сервер: соединение открыто" or "Сервер: нет соединения".
    void ShowServerState(bool open);

    PictureBox* Image1;     // picture layer "ferstwin.bmp"
    PictureBox* Image2;     // as BitBtn1
    PictureBox* Image3;     // as BitBtn2
    PictureBox* Image4;     // as BitBtn3
    PictureBox* Image5;     // as BitBtn4
    PictureBox* Image6;     // leave the program
    TitleView* Scene;       // covers the picture layer
    LineEdit* Edit2;        // name
    LineEdit* Edit3;        // password
    QPushButton* BitBtn1;   // "Соедениться с сервером"
    QPushButton* BitBtn2;   // "Разъедениться"
    QPushButton* BitBtn3;   // "Зайти"
    QPushButton* BitBtn4;   // "Регистрация"
    QTimer* Timer;          // the poll loop
    TextLabel* ServerState; // whether the account server's connection is open

  protected:
    void FormClose() override;
};

inline constexpr int kPollIntervalMs = 10;

} // namespace zel
