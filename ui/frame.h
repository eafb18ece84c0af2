#pragma once
// The frame of pictures that most screens draw around their client area: four 102x102
// corners, edges tiled from 60x43 and 43x60 pieces, and a background of one or more
// stretched pieces. One piece of code, each screen giving its own measures.

#include <QWidget>

#include <vector>

namespace zel {

class PictureBox;

struct FrameMeasures {
    int width = 0;
    int height = 0;
    bool corners = true;
    bool edges = true;
    bool bottomEdgeOnly = false; // a strip of bottom tiles from x = 0, no corners
    bool transparentTopRight = false;
    std::vector<int> backgroundColumns; // widths of the background pieces, left to right
    std::vector<int> backgroundRows;    // heights, top to bottom; empty: no background
};

inline constexpr int kCornerSize = 102;
inline constexpr int kEdgeLength = 60;
inline constexpr int kEdgeDepth = 43;

class ScreenFrame {
  public:
    // Lays out the pieces, empty, underneath every other control of `form`.
    ScreenFrame(QWidget* form, const FrameMeasures& measures);

    // Loads the frame pictures in order: corners, top, right, bottom and left edges, then the
    // background. A picture that cannot be loaded stops there with its error; the pieces not
    // reached stay empty.
    void Load();

    QWidget* Layer() const { return layer_; }
    const std::vector<PictureBox*>& Pieces() const { return pieces_; }

  private:
    struct Piece {
        PictureBox* box;
        const char* file;
    };
    void AddPiece(int x, int y, int width, int height, const char* file, bool stretch, bool transparent = false);
    // Tiles a run from `from` to `to` along one axis; returns (position, length, stretched) per tile.
    void TileRun(bool horizontal, int fixed, int from, int to, const char* file);

    QWidget* layer_;
    std::vector<Piece> order_;
    std::vector<PictureBox*> pieces_;
};

} // namespace zel
