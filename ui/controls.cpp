/*
 * Wraps Qt widgets in the small API the screens use. Text passes as byte strings through
 * FromCp1251 and ToCp1251, geometry is set in pixels at creation, and keys reach screens as one
 * integer from KeyCode through keyDown signals. TextLabel adds auto-sizing and a clicked signal,
 * ListBox keeps each line's bytes beside its shown text, and SpinEdit holds its value in its text,
 * clamped to its range.
 */
#include "ui/controls.h"

#include "core/error.h"
#include "core/textfile.h"
#include "ui/text.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace zel {

QFont CaptionFont(int pixelHeight, bool bold, bool italic) {
    QFont font(QString::fromLatin1(kCaptionFace));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Sets all three text roles, so the colour holds whether the widget is a label, an edit or a
// button.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

void SetBackgroundColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    // Without auto-fill a plain widget does not paint its Window role, and the colour would not
    // show.
    widget->setAutoFillBackground(true);
}

TextLabel::TextLabel(QWidget* parent, int x, int y, const QString& caption, int width, int height)
    : QLabel(caption, parent), autoSize_(width == 0 && height == 0) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    move(x, y);
    if (autoSize_) {
        adjustSize();
    } else {
        resize(width, height);
    }
}

void TextLabel::SetCaption(const std::string& bytes) {
    SetCaption(FromCp1251(bytes));
}

void TextLabel::SetCaption(const QString& caption) {
    // An unchanged caption returns early, skipping both the text update and the resize.
    if (caption == text()) {
        return;
    }
    setText(caption);
    if (autoSize_) {
        adjustSize();
    }
}

void TextLabel::SetNumber(long long value) {
    SetCaption(QString::number(value));
}

std::string TextLabel::Caption() const {
    return ToCp1251(text());
}

void TextLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
    QLabel::mousePressEvent(event);
}

void TextLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // A click needs a left press and a left release on this label, with the release inside the
    // label.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

TextLabel* MakeLabel(QWidget* parent, int x, int y, const QString& caption, const QFont& font, const QColor& colour) {
    auto* label = new TextLabel(parent, x, y);
    // Font and colour are set before the caption, so an auto-sized label is measured in its final
    // font.
    label->setFont(font);
    SetTextColour(label, colour);
    label->SetCaption(caption);
    return label;
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (autoSize_ && event->type() == QEvent::FontChange) {
        adjustSize();
    }
}

QPushButton* MakeButton(QWidget* parent, int x, int y, int width, int height, const QString& caption, bool flat) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, width, height);
    button->setFlat(flat);
    button->setFocusPolicy(flat ? Qt::NoFocus : Qt::StrongFocus);
    return button;
}

namespace {

[[noreturn]] void OutOfBounds(int index) {
    throw GameError("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

ListBox::ListBox(QWidget* parent, int x, int y, int width, int height) : QListWidget(parent) {
    setGeometry(x, y, width, height);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void ListBox::AddLine(const std::string& line) {
    auto* item = new QListWidgetItem(FromCp1251(line));
    // The bytes themselves, so that a line written back is the line read.
    item->setData(Qt::UserRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    // A positive height from SetItemHeight also applies to lines added later, at the viewport's
    // current width.
    if (itemHeight_ > 0) {
        item->setSizeHint(QSize(viewport()->width(), itemHeight_));
    }
    addItem(item);
}

void ListBox::DeleteLine(int index) {
    if (index < 0 || index >= count()) {
        OutOfBounds(index);
    }
    delete takeItem(index);
}

void ListBox::ClearLines() {
    clear();
}

std::string ListBox::Line(int index) const {
    if (index < 0 || index >= count()) {
        OutOfBounds(index);
    }
    // Reads the stored bytes rather than the shown text, so the result is exactly what AddLine was
    // given.
    const QByteArray bytes = item(index)->data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::vector<std::string> ListBox::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        lines.push_back(Line(i));
    }
    return lines;
}

void ListBox::SetItemIndex(int index) {
    // An index outside the list, such as -1, clears the current row and the selection instead of
    // throwing.
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index);
}

void ListBox::LoadFromFile(const std::string& fileName) {
    const auto lines = ReadTextLines(fileName, true); // before anything changes
    clear();
    for (const auto& line : lines) {
        AddLine(line);
    }
}

void ListBox::SetItemHeight(int pixels) {
    itemHeight_ = pixels;
    for (int i = 0; i < count(); ++i) {
        // A default QSize drops the hint, so Qt sizes items itself again when pixels is 0 or less.
        item(i)->setSizeHint(pixels > 0 ? QSize(viewport()->width(), pixels) : QSize());
    }
}

void ListBox::SaveToFile(const std::string& fileName) const {
    WriteTextLines(fileName, Lines());
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // The list handles navigation first, so keyDown handlers see the row the key moved to.
    QListWidget::keyPressEvent(event);
    emit keyDown(KeyCode(event));
}

int KeyCode(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        // Other keys pass their Qt code when it is below 128, which for letters and digits is the
        // ASCII code; any other key gives 0.
        return event->key() < 128 ? event->key() : 0;
    }
}

LineEdit::LineEdit(QWidget* parent, int x, int y, int width, int height, const QString& text)
    : QLineEdit(text, parent) {
    setGeometry(x, y, width, height);
}

std::string LineEdit::Text() const {
    return ToCp1251(text());
}

void LineEdit::SetText(const std::string& bytes) {
    setText(FromCp1251(bytes));
}

void LineEdit::keyPressEvent(QKeyEvent* event) {
    const int key = KeyCode(event);
    // keyDown fires before the edit sees the key, so the screen hears Enter even though the edit
    // then ignores it.
    emit keyDown(key);
    if (key == 13) {
        return; // Enter belongs to the screen's handler, not to the edit
    }
    QLineEdit::keyPressEvent(event);
}

SpinEdit::SpinEdit(QWidget* parent, int x, int y, int width, int height, int minimum, int maximum, int value)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum) {
    setGeometry(x, y, width, height);
    SetValue(value);
}

int SpinEdit::Value() const {
    int value = 0;
    // Text that does not parse as an integer reads as the minimum.
    if (!TryStrToInt(ToCp1251(lineEdit()->text()), value)) {
        return minimum_;
    }
    return value;
}

void SpinEdit::SetValue(int value) {
    lineEdit()->setText(QString::number(std::clamp(value, minimum_, maximum_)));
}

void SpinEdit::stepBy(int steps) {
    // Summed in long long so a large step cannot overflow; in 0..100, 98 plus 5 steps gives 100.
    const long long next = static_cast<long long>(Value()) + steps;
    SetValue(static_cast<int>(std::clamp<long long>(next, minimum_, maximum_)));
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    // Leaving the field rewrites the text clamped to the range: with maximum 100, a typed 500
    // becomes 100.
    SetValue(Value());
    QAbstractSpinBox::focusOutEvent(event);
}

QRadioButton* MakeRadioButton(QWidget* parent, int x, int y, int width, int height, const QString& caption,
                              bool checked) {
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(x, y, width, height);
    button->setChecked(checked);
    return button;
}

} // namespace zel
