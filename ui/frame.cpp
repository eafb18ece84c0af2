/*
 * Builds a screen's frame as picture boxes on one layer beneath the form's controls. The
 * constructor only places empty pieces, each recorded with its file name in creation order. Load
 * later regroups them by file-name prefix and loads each in turn, so a failure leaves the later
 * pieces blank.
 */
#include "ui/frame.h"

#include "ui/picture.h"

#include <algorithm>
#include <string>

namespace zel {
namespace {

// A gap this small after the last whole tile is closed by stretching that tile instead of
// adding a sliver.
constexpr int kStretchGap = 8;

} // namespace

// The layer covers the measured area. Mouse transparency also covers its child pieces, so clicks
// pass to the form beneath. Lowering puts the layer below the form's existing children.
ScreenFrame::ScreenFrame(QWidget* form, const FrameMeasures& measures) : layer_(new QWidget(form)) {
    layer_->setGeometry(0, 0, measures.width, measures.height);
    layer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer_->lower();
    const int w = measures.width;
    const int h = measures.height;

    // Created bottom to top: background, edges, corners.
    if (!measures.backgroundRows.empty()) {
        // Background pieces start inside the edges at (43, 43). They are laid out row by row and
        // column by column, each stretched to its given size.
        int y = kEdgeDepth;
        for (int rowHeight : measures.backgroundRows) {
            int x = kEdgeDepth;
            for (int columnWidth : measures.backgroundColumns) {
                AddPiece(x, y, columnWidth, rowHeight, "backgr2.bmp", true);
                x += columnWidth;
            }
            y += rowHeight;
        }
    }
    if (measures.bottomEdgeOnly) {
        // For the bottom-only strip, whole 60-pixel tiles run from x = 0; the layer clips the last
        // tile where it runs past the width.
        for (int x = 0; x < w; x += kEdgeLength) {
            AddPiece(x, h - kEdgeDepth, kEdgeLength, kEdgeDepth, "bok2.bmp", false);
        }
    } else if (measures.edges) {
        // Each edge run spans from the end of one corner to the start of the next. The corners,
        // created afterwards, lie on top of its ends.
        TileRun(true, 0, kCornerSize, w - kCornerSize, "bok4.bmp");
        TileRun(false, w - kEdgeDepth, kCornerSize, h - kCornerSize, "bok3.bmp");
        TileRun(true, h - kEdgeDepth, kCornerSize, w - kCornerSize, "bok2.bmp");
        TileRun(false, 0, kCornerSize, h - kCornerSize, "bok1.bmp");
    }
    if (measures.corners && !measures.bottomEdgeOnly) {
        AddPiece(0, 0, kCornerSize, kCornerSize, "ugol4.bmp", false);
        AddPiece(w - kCornerSize, 0, kCornerSize, kCornerSize, "ugol3.bmp", false, measures.transparentTopRight);
        AddPiece(w - kCornerSize, h - kCornerSize, kCornerSize, kCornerSize, "ugol2.bmp", false);
        AddPiece(0, h - kCornerSize, kCornerSize, kCornerSize, "ugol1.bmp", false);
    }
}

void ScreenFrame::AddPiece(int x, int y, int width, int height, const char* file, bool stretch, bool transparent) {
    auto* box = new PictureBox(layer_, x, y, width, height);
    box->SetStretch(stretch);
    box->SetTransparent(transparent);
    order_.push_back({box, file});
    pieces_.push_back(box);
}

void ScreenFrame::TileRun(bool horizontal, int fixed, int from, int to, const char* file) {
    int pos = from;
    while (pos < to) {
        // Example, with from 102 and to 287: tiles at 102 and 162 take 60 each. At 222 a 60-pixel
        // tile would leave 5, which is under kStretchGap, so it becomes one stretched 65-pixel
        // tile. A leftover of 8 or more gets its own shorter tile, unstretched.
        int length = std::min(kEdgeLength, to - pos);
        bool stretch = false;
        const int rest = to - pos - length;
        if (rest > 0 && rest < kStretchGap) {
            length += rest;
            stretch = true;
        }
        if (horizontal) {
            AddPiece(pos, fixed, length, kEdgeDepth, file, stretch);
        } else {
            AddPiece(fixed, pos, kEdgeDepth, length, file, stretch);
        }
        pos += length;
    }
}

void ScreenFrame::Load() {
    // Corners first, then the edges in the order top, right, bottom, left, then the background:
    // the order in which a missing file stops the dressing.
    std::vector<const Piece*> ordered;
    auto take = [&](const char* prefix) {
        for (const auto& piece : order_) {
            if (std::string(piece.file).rfind(prefix, 0) == 0) {
                ordered.push_back(&piece);
            }
        }
    };
    for (const char* name : {"ugol4", "ugol3", "ugol2", "ugol1", "bok4", "bok3", "bok2", "bok1", "backgr2"}) {
        take(name);
    }
    for (const Piece* piece : ordered) {
        piece->box->LoadFromFile(piece->file);
    }
}

} // namespace zel
