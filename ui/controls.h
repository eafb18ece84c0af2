#pragma once
// The ordinary controls the screens are built from: labels, push and flat buttons, list boxes
// with Windows-1251 text files, one-line edits, spin edits and radio buttons. Each keeps the
// few operations the screens use; positions and sizes are client pixels.

#include <QAbstractSpinBox>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

namespace zel {

// The calligraphic face every caption of the game uses; start-up maps it to an installed font.
inline constexpr const char* kCaptionFace = "Monotype Corsiva";

QFont CaptionFont(int pixelHeight, bool bold = false, bool italic = true);
void SetTextColour(QWidget* widget, const QColor& colour);
void SetBackgroundColour(QWidget* widget, const QColor& colour);

// A caption. Transparent (draws only its text); an auto-sized label grows with its text.
class TextLabel : public QLabel {
    Q_OBJECT
  public:
    TextLabel(QWidget* parent, int x, int y, const QString& caption = {}, int width = 0, int height = 0);

    void SetCaption(const std::string& bytes); // Windows-1251
    void SetCaption(const QString& text);
    void SetNumber(long long value);
    std::string Caption() const;
    void SetHint(const QString& hint) { setToolTip(hint); }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool autoSize_;
    bool pressed_ = false;
};

TextLabel* MakeLabel(QWidget* parent, int x, int y, const QString& caption, const QFont& font,
                     const QColor& colour = Qt::black);

// Push buttons and flat buttons differ only in their look.
QPushButton* MakeButton(QWidget* parent, int x, int y, int width, int height, const QString& caption,
                        bool flat = false);

class ListBox : public QListWidget {
    Q_OBJECT
  public:
    ListBox(QWidget* parent, int x, int y, int width, int height);

    void AddLine(const std::string& line);
    void DeleteLine(int index); // throws "List index out of bounds (%d)"
    void ClearLines();
    int Count() const { return count(); }
    std::string Line(int index) const; // throws like DeleteLine
    std::vector<std::string> Lines() const;
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    // Replaces all lines from a Windows-1251 text file; throws GameError("File not found").
    void LoadFromFile(const std::string& fileName);
    // One line each, ended by CR LF.
    void SaveToFile(const std::string& fileName) const;
    // Every row this many pixels high, whatever the font would ask (0: as the font asks).
    void SetItemHeight(int pixels);

  signals:
    void keyDown(int key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int itemHeight_ = 0;
};

// Carries the key code of a pressed key as the handlers know it: Enter is 13.
int KeyCode(const QKeyEvent* event);

class LineEdit : public QLineEdit {
    Q_OBJECT
  public:
    LineEdit(QWidget* parent, int x, int y, int width, int height, const QString& text = {});

    std::string Text() const; // Windows-1251
    void SetText(const std::string& bytes);

  signals:
    void keyDown(int key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A number field with up and down arrows. Its value is the integer typed in it (the minimum
// when the text is no integer); a value outside the range is taken as typed until the field
// loses the keyboard focus, which brings it into the range.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
  public:
    SpinEdit(QWidget* parent, int x, int y, int width, int height, int minimum, int maximum, int value);

    int Value() const;
    void SetValue(int value);
    QLineEdit* Editor() const { return lineEdit(); }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int minimum_;
    int maximum_;
};

QRadioButton* MakeRadioButton(QWidget* parent, int x, int y, int width, int height, const QString& caption,
                              bool checked);

} // namespace zel
