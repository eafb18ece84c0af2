#pragma once
// Picture areas: a control that shows one picture file from the working directory, BMP or
// JPEG chosen by the file name's extension. Decoded pictures are kept by file identity
// (path, size, modification time), so a redraw that names an unchanged file decodes
// nothing, while a changed or removed file shows on the very next load.

#include <QPixmap>
#include <QWidget>

#include <string>
#include <unordered_map>

namespace zel {

class PictureCache {
  public:
    struct Entry {
        QPixmap plain;
        QPixmap masked; // bottom-left pixel colour made transparent; built on first use
        bool maskedReady = false;
        long long size = -1;
        long long mtimeNs = -1;
        unsigned long long inode = 0;
    };

    // Returns the decoded picture for `fileName` (Windows-1251 bytes, relative to the working
    // directory). Throws GameError with the toolkit's text for a missing or unreadable file
    // or an extension that names no picture format read here.
    const Entry& Get(const std::string& fileName);
    const QPixmap& Get(const std::string& fileName, bool transparent);

    std::size_t DecodeCount() const { return decodes_; }
    void Clear() { entries_.clear(); }

    static PictureCache& Shared();

  private:
    std::unordered_map<std::string, Entry> entries_;
    std::size_t decodes_ = 0;
};

class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent, int x = 0, int y = 0, int width = 0, int height = 0);

    // Fixed per control, as the screens lay them out.
    void SetStretch(bool on) { stretch_ = on; }
    void SetAutoSize(bool on) { autoSize_ = on; }
    void SetTransparent(bool on) { transparent_ = on; }
    void SetHint(const QString& hint) { setToolTip(hint); }

    // Replaces the shown picture; on an error the previous picture stays.
    void LoadFromFile(const std::string& fileName);
    void SetPicture(const QPixmap& picture);
    void ClearPicture();
    const QPixmap& Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }
    void SetTop(int top) { move(x(), top); }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPixmap picture_;
    bool stretch_ = false;
    bool autoSize_ = false;
    bool transparent_ = false;
    bool pressed_ = false;
};

} // namespace zel
