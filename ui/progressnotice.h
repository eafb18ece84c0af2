#pragma once
// The small notice shown while a transfer runs off the user-interface thread: what is going on and
// an "Отмена" button. While it is up, the screens take no input (InputHold), so every handler's
// steps keep their order; the window keeps painting.

#include <QDialog>
#include <QObject>

class QLabel;

namespace zel {

class ProgressNotice : public QDialog {
    Q_OBJECT
  public:
    explicit ProgressNotice(const QString& text, QWidget* parent = nullptr);

  signals:
    void cancelRequested();

  protected:
    void reject() override; // Esc or the close box: the same as "Отмена"
};

// Swallows the user's input to every window but the notice for as long as it lives.
class InputHold : public QObject {
  public:
    explicit InputHold(QWidget* allowed);
    ~InputHold() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* allowed_;
};

} // namespace zel
