#include "app/screenset.h"

#include "app/scene/titlescene.h"
#include "screens/Cazino.h"
#include "screens/ChatPages.h"
#include "screens/FerstWindow.h"
#include "screens/Skola.h"
#include "screens/Unit1.h"
#include "screens/arena.h"
#include "screens/book.h"
#include "screens/gorod.h"
#include "screens/home.h"
#include "screens/options.h"
#include "screens/registr.h"
#include "ui/controls.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace zel {

ScreenSet::ScreenSet(GameState& game, ErrorBox& errors)
    : Host(*this, game), game_(game), errors_(errors), endProgram_([] { QCoreApplication::quit(); }) {
    game_.SetHost(&Host);
}

ScreenSet::~ScreenSet() {
    // The screens go before the host they point the game at.
    Form11.reset();
    Form10.reset();
    Form9.reset();
    Form8.reset();
    Form7.reset();
    Form6.reset();
    Form5.reset();
    Form4.reset();
    Form3.reset();
    Form2.reset();
    Form1.reset();
    game_.SetHost(nullptr);
}

void ScreenSet::CreateScreens() {
    Form1 = std::make_unique<TForm1>(*this);
    Form1->show(); // the main form, shown out of view
    Form2 = std::make_unique<TForm2>(*this);
    Form3 = std::make_unique<TForm3>(*this);
    Form3->show();
    Form4 = std::make_unique<TForm4>(*this);
    Form5 = std::make_unique<TForm5>(*this);
    Form6 = std::make_unique<TForm6>(*this);
    Form7 = std::make_unique<TForm7>(*this);
    Form8 = std::make_unique<TForm8>(*this);
    Form9 = std::make_unique<TForm9>(*this);
    Form10 = std::make_unique<TForm10>(*this);
    Form11 = std::make_unique<TForm11>(*this);
}

namespace {

// The 3D title scene as the login screen knows it.
// Until its first frame, and for good where OpenGL fails after all, the scene shows the same
// still picture as a screen without OpenGL.
class GlTitleView : public TitleScene, public TitleView {
  public:
    explicit GlTitleView(QWidget* parent) : TitleScene(parent) {}
    QWidget* Widget() override { return this; }
    void SetRingTexture(const QImage& picture) override {
        TitleScene::SetRingTexture(picture);
        ring_ = QPixmap::fromImage(picture);
        update();
    }
    void SetBackdrop(const QImage& picture) override {
        TitleScene::SetBackdrop(picture);
        backdrop_ = QPixmap::fromImage(picture);
        update();
    }

  protected:
    void PaintStill(QPainter& painter) override { PaintTitleStill(painter, rect(), backdrop_, ring_); }

  private:
    QPixmap backdrop_;
    QPixmap ring_;
};

} // namespace

TitleView* ScreenSet::CreateTitleScene(QWidget* parent) {
    // Whether OpenGL really works is found out at the scene's first frame, after the window
    // shows: loading the driver is most of a software renderer's start-up time.
    return TitleScene::PlatformMayHaveGl() ? new GlTitleView(parent) : nullptr;
}

void ScreenSet::CloseMainForm() {
    Form1->close();
}

void ScreenSet::Show(ScreenId screen) {
    switch (screen) {
    case ScreenId::City:
        Form6->show();
        break;
    case ScreenId::Arena:
        Form7->show();
        break;
    case ScreenId::Casino:
        Form8->show();
        break;
    case ScreenId::Home:
        Form9->show();
        break;
    case ScreenId::Options:
        Form10->show();
        break;
    case ScreenId::Registration:
        Form5->show();
        break;
    }
}

void ScreenSet::OpenSchool() {
    Form11->RefreshSchool();
    Form11->show();
}

void ScreenSet::OpenShop() {
    Form4->OpenShop();
    Form4->move(Form4->x(), 0);
    Form4->show();
}

void ScreenSet::OpenPages() {
    Form2->ShowAnew();
    Form2->move(0, 0);
}

void ScreenSet::ClearBattleChatLine() {
    Form1->Edit2->clear();
}

void PrepareApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("korvo"));
    // A calligraphic italic with the Cyrillic letters stands in for the captions' face.
    QFont::insertSubstitution(QStringLiteral("Monotype Corsiva"), QStringLiteral("Z003"));
    // The forms' small default face: a narrow sans serif of the same package keeps the
    // captions within the places laid out for them.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans"));
    // Only the main form's close ends the program, whichever windows are left.
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace zel
