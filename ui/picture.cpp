/*
 * Decodes BMP and JPEG files into a process-wide cache keyed by full path. Every request checks
 * the entry against the file's size, modification time and inode. Picture boxes ask the shared
 * cache for the plain variant or the colour-keyed one, which is built once per entry. Errors are
 * thrown before the box changes.
 */
#include "ui/picture.h"

#include "core/error.h"
#include "ui/text.h"

#include <QBitmap>
#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>

namespace zel {
namespace {

// Enough for every picture the screens name; beyond it the cache starts afresh rather than grow.
constexpr std::size_t kMaxCachedPictures = 512;

// Returns the extension with its dot, lower-cased: "A.BMP" gives ".bmp". A name with no dot, or
// whose last dot lies in a directory part such as "d.x/pic", gives an empty string.
std::string LowerExtension(const std::string& fileName) {
    const auto dot = fileName.find_last_of('.');
    const auto slash = fileName.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string ext = fileName.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Relative names get the current directory in front, so the same name under another working
// directory is a separate entry. If the directory cannot be read, the bare name is the key.
std::string CacheKey(const std::string& fileName) {
    if (!fileName.empty() && fileName.front() == '/') {
        return fileName;
    }
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd)) == nullptr) {
        return fileName;
    }
    return std::string(cwd) + '/' + fileName;
}

} // namespace

PictureCache& PictureCache::Shared() {
    static PictureCache cache;
    return cache;
}

const PictureCache::Entry& PictureCache::Get(const std::string& fileName) {
    const std::string ext = LowerExtension(fileName);
    const char* format = nullptr;
    if (ext == ".bmp") {
        format = "bmp";
    } else if (ext == ".jpg" || ext == ".jpeg") {
        format = "jpeg";
    } else {
        throw GameError("Unknown picture file extension (" + ext + ")");
    }

    struct stat st {};
    // The file is checked before the cache, so a removed file throws even while its decoded
    // picture is still held.
    if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        throw GameError("Cannot open file \"" + fileName + "\". File not found");
    }
    const long long mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    const std::string key = CacheKey(fileName);
    auto it = entries_.find(key);
    // A hit needs size, nanosecond modification time and inode all unchanged; a file replaced
    // under the same name decodes again.
    if (it != entries_.end() && it->second.size == st.st_size && it->second.mtimeNs == mtimeNs &&
        it->second.inode == st.st_ino) {
        return it->second;
    }

    // Read by the name's own bytes: a Windows-1251 name must not pass through a UTF-8 decoder.
    QByteArray bytes;
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
        if (!file) {
            throw GameError("Cannot open file \"" + fileName + "\". Access denied");
        }
        // The buffer is sized from stat, then cut to what fread returned, in case the file shrank
        // in between.
        bytes.resize(static_cast<qsizetype>(st.st_size));
        const std::size_t got = std::fread(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), file.get());
        bytes.resize(static_cast<qsizetype>(got));
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With detection off, the bytes are decoded only in the extension's format; a JPEG named .bmp
    // fails as an invalid bitmap.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // The count is taken before the validity check, so failed decodes count too.
    ++decodes_;
    if (image.isNull()) {
        throw GameError(std::string(format[0] == 'b' ? "Bitmap" : "JPEG") + " image is not valid: \"" + fileName +
                        "\"");
    }
    // At the limit every entry is dropped, not just one.
    if (entries_.size() >= kMaxCachedPictures) {
        entries_.clear();
    }
    Entry& entry = entries_[key];
    // Resetting clears maskedReady, so a replaced file rebuilds its mask instead of reusing the
    // old one.
    entry = Entry{};
    entry.plain = QPixmap::fromImage(std::move(image));
    entry.size = st.st_size;
    entry.mtimeNs = mtimeNs;
    entry.inode = st.st_ino;
    return entry;
}

const QPixmap& PictureCache::Get(const std::string& fileName, bool transparent) {
    auto& entry = const_cast<Entry&>(Get(fileName));
    if (!transparent) {
        return entry.plain;
    }
    if (!entry.maskedReady) {
        // A transparent picture takes its bottom-left pixel as the colour to leave out.
        QImage image = entry.plain.toImage();
        entry.masked = entry.plain;
        if (!image.isNull()) {
            const QRgb key = image.pixel(0, image.height() - 1);
            entry.masked.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
        }
        entry.maskedReady = true;
    }
    return entry.masked;
}

PictureBox::PictureBox(QWidget* parent, int x, int y, int width, int height) : QWidget(parent) {
    setGeometry(x, y, width, height);
}

void PictureBox::LoadFromFile(const std::string& fileName) {
    SetPicture(PictureCache::Shared().Get(fileName, transparent_));
}

void PictureBox::SetPicture(const QPixmap& picture) {
    // Equal cache keys mean the same pixmap data, as when a cache hit hands back the stored
    // pixmap.
    if (!picture_.isNull() && picture_.cacheKey() == picture.cacheKey()) {
        return; // the same decoded picture: nothing to repaint
    }
    picture_ = picture;
    if (autoSize_ && !picture_.isNull()) {
        resize(picture_.size());
    }
    update();
}

void PictureBox::ClearPicture() {
    if (!picture_.isNull()) {
        picture_ = QPixmap();
        update();
    }
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    if (stretch_) {
        painter.drawPixmap(rect(), picture_);
    } else {
        painter.drawPixmap(0, 0, picture_);
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // Only a left press followed by a left release inside the box counts as a click; dragging out
    // before releasing cancels it.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace zel
