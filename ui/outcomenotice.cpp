/*
 * A framed plate of two centred labels that a screen shows over itself. Present fills the labels,
 * centres the plate and starts a single-shot timer; either the timer or a click hides it.
 */
#include "ui/outcomenotice.h"

#include "ui/controls.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zel {

OutcomeNotice::OutcomeNotice(QWidget* over) : QFrame(over) {
    setObjectName(QStringLiteral("outcomeNotice"));
    // Parchment on a dark border: readable over any of the town's pictures.
    setStyleSheet(QStringLiteral("#outcomeNotice { background: rgb(236, 222, 186); border: 3px solid rgb(90, 55, "
                                 "30); border-radius: 6px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    heading_ = new QLabel(this);
    heading_->setFont(CaptionFont(34, true));
    heading_->setAlignment(Qt::AlignCenter);
    detail_ = new QLabel(this);
    detail_->setFont(CaptionFont(20, true));
    detail_->setAlignment(Qt::AlignCenter);
    SetTextColour(detail_, QColor(60, 40, 20));
    layout->addWidget(heading_);
    layout->addWidget(detail_);
    // The timer is single-shot, so each Present hides the plate once after its time; a second
    // Present restarts the countdown.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void OutcomeNotice::Present(bool victory, const QString& heading, const QString& detail,
                            std::chrono::milliseconds shownFor) {
    heading_->setText(heading);
    detail_->setText(detail);
    SetTextColour(heading_, victory ? QColor(20, 100, 20) : QColor(140, 20, 20));
    // The plate is sized first, then centred: over an 800x600 parent, a 300x120 plate goes to
    // (250, 240).
    adjustSize();
    if (QWidget* over = parentWidget()) {
        move((over->width() - width()) / 2, (over->height() - height()) / 2);
    }
    raise();
    show();
    timer_.start(shownFor);
}

QString OutcomeNotice::Heading() const {
    return heading_->text();
}

QString OutcomeNotice::Detail() const {
    return detail_->text();
}

void OutcomeNotice::mousePressEvent(QMouseEvent* event) {
    // Accepting the click keeps it from reaching the screen below. Stopping the timer keeps it
    // from firing later.
    event->accept();
    timer_.stop();
    hide();
}

} // namespace zel
