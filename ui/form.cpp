#include "ui/form.h"

#include "battle/gamestate.h"

#include <QCloseEvent>
#include <QGuiApplication>

namespace zel {
namespace {

Qt::WindowFlags FlagsFor(Border border) {
    switch (border) {
    case Border::ToolWindow:
        // A title bar with only the close box. An ordinary window rather than a utility one, so
        // that the game keeps its entry on the task bar.
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    case Border::None:
        return Qt::Window | Qt::FramelessWindowHint;
    case Border::Sizeable:
        break;
    }
    return Qt::Window;
}

} // namespace

Form::Form(FormContext& context, const FormShape& shape)
    : QWidget(nullptr, FlagsFor(shape.border)), context_(context), border_(shape.border) {
    setWindowTitle(shape.caption);
    setFont(DefaultFormFont());
    if (shape.border == Border::Sizeable) {
        resize(shape.clientSize);
    } else {
        setFixedSize(shape.clientSize);
    }
    move(shape.position);
    context_.NoteCreated(this);
}

QFont DefaultFormFont() {
    // The forms' small sans-serif default, 8 points at 96 dots per inch.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

GameState& Form::Game() const {
    return context_.Game();
}

ErrorBox& Form::Errors() const {
    return context_.Errors();
}

void Form::ShowAnew() {
    hide();
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise(); // a headless screen has no stacking to change
    }
}

void Form::closeEvent(QCloseEvent* event) {
    Handle([this] { FormClose(); });
    event->accept();
}

} // namespace zel
