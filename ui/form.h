#pragma once
// The base of every screen: a top-level window with its caption, desktop position, client
// size and border, created once at start-up and kept until exit. Handlers run through the
// error box guard; the close box raises FormClose.

#include "ui/errorbox.h"

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QWidget>

namespace zel {

struct GameState;

// What every form is handed: the shared records, the error box, and the record of the order in
// which the forms were created.
class FormContext {
  public:
    virtual ~FormContext() = default;
    virtual GameState& Game() = 0;
    virtual ErrorBox& Errors() = 0;
    virtual void NoteCreated(QWidget* form) = 0;
};

enum class Border {
    ToolWindow, // small title bar with only a close box; fixed size
    None,       // no title bar at all
    Sizeable,   // an ordinary window
};

QFont DefaultFormFont();

struct FormShape {
    QString caption;
    QPoint position;
    QSize clientSize;
    Border border;
};

class Form : public QWidget {
    Q_OBJECT
  public:
    Form(FormContext& context, const FormShape& shape);

    GameState& Game() const;
    ErrorBox& Errors() const;
    Border BorderStyle() const { return border_; }

    // Hide and show again at once, which brings the screen in front of the others.
    void ShowAnew();

    // Runs a handler inside the error box guard.
    template <class Handler> void Handle(Handler&& handler) { Guard(Errors(), std::forward<Handler>(handler)); }

    // Connects a signal to a handler that runs inside the guard.
    template <class Sender, class Signal, class Handler> void Wire(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this, [this, handler] { Handle(handler); });
    }

  protected:
    // The screen's own closing steps; the window is hidden after them.
    virtual void FormClose() {}
    void closeEvent(QCloseEvent* event) override;

  private:
    FormContext& context_;
    Border border_;
};

} // namespace zel
