/*
 * Shows a notice with a text and a cancel button while holding back input elsewhere.
 * ProgressNotice turns the button into cancelRequested, and InputHold filters application-wide
 * events for its whole lifetime.
 */
#include "ui/progressnotice.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel {

ProgressNotice::ProgressNotice(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Зеллурия"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("progressText"));
    layout->addWidget(label);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("progressCancel"));
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &ProgressNotice::cancelRequested);
}

// The base class is not called, so the dialog stays open and hidden only by whoever handles the
// signal.
void ProgressNotice::reject() {
    emit cancelRequested();
}

InputHold::InputHold(QWidget* allowed) : allowed_(allowed) {
    // On qApp the filter sees events for every object until the destructor removes it.
    qApp->installEventFilter(this);
}

InputHold::~InputHold() {
    qApp->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    // Close is caught too, so no other window can be shut during the hold.
    case QEvent::Close:
    case QEvent::Shortcut: {
        // The window system's windows pass: they hand the event on to a widget, judged here.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            return false;
        }
        // True swallows the event: a click on the notice's cancel button passes, a key press in
        // another window is dropped, and a null allowed_ drops these for every widget.
        return !(allowed_ && (widget == allowed_ || allowed_->isAncestorOf(widget)));
    }
    default:
        return false;
    }
}

} // namespace zel
