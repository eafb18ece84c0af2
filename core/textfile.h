#pragma once
// Line-oriented text files as every file format of the client stores them: single-byte
// Windows-1251 text, opened by bare name in the working directory. A line ends at CR LF or
// at a bare LF; the writer ends every line, the last one included, with CR LF.
// Texts stay bytes here; conversion to display text happens at the screen edge.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

// Reads a whole file as lines. Throws GameError("File not found") when it cannot be opened.
// With loneCrEndsLine a lone CR ends a line too (the shop list's rule); the account and card
// files keep to CR LF and LF.
std::vector<std::string> ReadTextLines(const std::string& fileName, bool loneCrEndsLine = false);

// Replaces the file with the given lines, each ended by CR LF. The new content is written
// to a temporary file and renamed over the old one, so a failed write never leaves a
// half-written account or card file behind. Throws GameError("File access denied").
void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines);

// Hands out the lines of a file in order; past the end it hands out empty lines, which is
// how the card and profile readers treat a short file.
class LineReader {
  public:
    explicit LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    static LineReader Open(const std::string& fileName) { return LineReader(ReadTextLines(fileName)); }

    const std::string& Next();
    bool AtEnd() const { return next_ >= lines_.size(); }
    std::size_t LineNumber() const { return next_; } // 1-based number of the line last read

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string empty_;
};

// The run-time library's integer conversion: leading blanks, an optional sign, then one or
// more decimal digits and nothing else, within 32 bits. Anything else throws
// GameError("'<text>' is not a valid integer value").
int StrToInt(const std::string& text);

// Same rule, without the error: false when the text does not read as an integer.
bool TryStrToInt(std::string_view text, int& value);

std::string IntToStr(long long value);

// Replaces a file with the bytes given, written aside and renamed over so that a failed write
// never leaves it half-written. Throws GameError("File access denied").
void WriteFileBytes(const std::string& fileName, const std::string& bytes);

// A name that opens a file of the working directory and nothing else: no "/", "\", ".." and no
// control character (CR, LF, NUL, any byte below 32). Names that come from a peer, a server or a
// typed account key are checked with it before they reach a path.
bool IsBareName(std::string_view name);

} // namespace zel
