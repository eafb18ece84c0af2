#pragma once
// A plate laid over a screen that tells the end of a duel: a heading ("Победа" or "Поражение")
// and a line under it (the reward). It goes away at a click or after a few seconds.

#include <QFrame>
#include <QTimer>

#include <chrono>

class QLabel;

namespace zel {

class OutcomeNotice : public QFrame {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kShownFor{6000};

    // A child of `over`, centred on it, hidden until Present.
    explicit OutcomeNotice(QWidget* over);

    void Present(bool victory, const QString& heading, const QString& detail,
                 std::chrono::milliseconds shownFor = kShownFor);
    QString Heading() const;
    QString Detail() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QLabel* heading_;
    QLabel* detail_;
    QTimer timer_;
};

} // namespace zel
