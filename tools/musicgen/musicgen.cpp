// zelluria-musicgen: composes the sixteen background tunes "0.mid" to "15.mid" as Standard
// MIDI Files (format 1, General MIDI). Each piece has its own key, mode, metre, tempo, chord
// progressions and instruments; a melody built from a repeated motif over the chords, a
// harmony part, a bass line and a drum part. A fixed seed per piece makes every run the same.
//
// Usage: zelluria-musicgen DATA_DIR

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Beats, eighths and bar lengths in Compose all derive from this. A 4/4 bar is 1920 ticks. The
// same value goes into the file header.
constexpr int kDivision = 480; // ticks per quarter note

class Random {
  public:
    // The seed is scrambled so that neighbouring seeds such as 1 and 2 start from unrelated
    // states.
    explicit Random(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 12345) {}
    // A SplitMix64 step: advance the state by a fixed odd constant, then mix the bits with shifts
    // and multiplies.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Inclusive at both ends, so Int(-2, 2) gives one of five values.
    int Int(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
    // Chance(8) is true for 8 of the 100 possible draws.
    bool Chance(int percent) { return Int(1, 100) <= percent; }

  private:
    std::uint64_t state_;
};

// One timed MIDI message with its raw bytes. The tick is absolute here and is turned into a delta
// time in TrackChunk.
struct Event {
    std::uint32_t tick;
    // Without this a repeated key would get its new note-on first and then the old note-off at the
    // same tick, silencing the new note at once.
    int order; // note-offs before note-ons at the same tick
    std::vector<std::uint8_t> bytes;
};

struct Track {
    std::string name;
    std::vector<Event> events;
    // Channel goes in the low nibble of the status byte; channel 9 is the General MIDI drum
    // channel.
    void Note(int channel, std::uint32_t start, std::uint32_t length, int key, int velocity) {
        // Clamping keeps keys computed from degrees inside MIDI's 0 to 127 range.
        key = std::clamp(key, 0, 127);
        // Velocity is kept at 1 or more, because a note-on with velocity 0 counts as a note-off in
        // MIDI.
        events.push_back({start,
                          1,
                          {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
                           static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))}});
        events.push_back(
            {start + length, 0, {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 0}});
    }
    // Order 0, so set-up messages at tick 0 come before the notes that start there.
    void Raw(std::uint32_t tick, std::vector<std::uint8_t> bytes) { events.push_back({tick, 0, std::move(bytes)}); }
};

// MIDI variable-length quantity: 7 bits per byte, with the high bit set on every byte but the
// last. The number is built from its low bits and then written in reverse. 480 gives 0x83 0x60,
// since 3 × 128 + 96 = 480.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Five 7-bit groups cover any 32-bit value.
    std::uint8_t buffer[5];
    int n = 0;
    buffer[n++] = value & 0x7f;
    while ((value >>= 7) != 0) {
        buffer[n++] = static_cast<std::uint8_t>((value & 0x7f) | 0x80);
    }
    while (n > 0) {
        out.push_back(buffer[--n]);
    }
}

// Writes the low `bytes` bytes, most significant first. PutBE(480, 2) gives 0x01 0xE0.
void PutBE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The track is taken by value, so sorting does not touch the caller's piece.
std::vector<std::uint8_t> TrackChunk(Track track) {
    // A stable sort keeps messages with equal tick and order as they were added, such as program
    // change, volume, then pan. The tick-first order keeps every delta time non-negative.
    std::stable_sort(track.events.begin(), track.events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    PutVarLen(body, 0);
    // Track-name meta event. Its length is a single byte, so the name must stay under 128 bytes.
    body.insert(body.end(), {0xff, 0x03, static_cast<std::uint8_t>(track.name.size())});
    body.insert(body.end(), track.name.begin(), track.name.end());
    std::uint32_t now = 0;
    for (const Event& e : track.events) {
        PutVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // End-of-track meta event after a zero delta, followed by the MTrk header with a 4-byte
    // big-endian body length.
    body.insert(body.end(), {0x00, 0xff, 0x2f, 0x00});
    std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
    PutBE(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// ---- the music -----------------------------------------------------------------------------

using Scale = std::array<int, 7>;
// Semitone offsets of the seven degrees above the tonic.
constexpr Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale kMixolydian = {0, 2, 4, 5, 7, 9, 10};
constexpr Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

struct Style {
    const char* title;
    Scale scale;
    // The harmony sits an octave below this and the bass about two below.
    int tonic; // MIDI key of the tonic in the melody's octave
    int beats; // per bar: 3 or 4
    int bpm;
    int melody; // General MIDI programs
    int harmony;
    int bass;
    int drums;                                  // 0 march, 1 dance, 2 hand drums, 3 none (soft)
    bool arpeggio;                              // harmony as broken chords rather than held ones
    // Two lists of four degrees: index 0 for A phrases, 1 for B phrases. Bar b plays entry b % 4.
    std::vector<std::vector<int>> progressions; // scale degrees, one chord per bar
};

// Row i becomes "i.mid". main composes exactly indices 0 to 15, so the list needs sixteen rows.
std::vector<Style> Styles() {
    return {
        {"Town square", kMajor, 72, 4, 112, 73, 48, 32, 1, true, {{0, 3, 4, 0}, {0, 5, 3, 4}}},
        {"Tower watch", kMinor, 69, 4, 96, 68, 48, 43, 0, false, {{0, 5, 6, 4}, {0, 3, 6, 2}}},
        {"Merchants", kMixolydian, 67, 4, 120, 24, 46, 33, 2, true, {{0, 6, 3, 0}, {0, 4, 6, 0}}},
        {"Old school", kMajor, 74, 3, 132, 71, 46, 32, 3, true, {{0, 4, 5, 3}, {1, 4, 0, 0}}},
        {"Stone road", kDorian, 62, 4, 104, 75, 52, 33, 2, false, {{0, 3, 0, 6}, {0, 2, 3, 4}}},
        {"Dragon sky", kHarmonicMinor, 64, 4, 126, 40, 48, 33, 0, true, {{0, 5, 3, 4}, {0, 3, 4, 4}}},
        {"Casino lights", kMajor, 70, 4, 128, 11, 0, 32, 1, true, {{0, 5, 1, 4}, {0, 3, 1, 4}}},
        {"Night feast", kMinor, 65, 3, 144, 41, 49, 43, 2, true, {{0, 6, 5, 4}, {0, 3, 4, 0}}},
        {"Quiet home", kMajor, 72, 3, 90, 74, 89, 32, 3, true, {{0, 3, 0, 4}, {5, 3, 4, 0}}},
        {"Arena drums", kDorian, 60, 4, 138, 56, 61, 38, 0, false, {{0, 6, 0, 6}, {3, 2, 0, 6}}},
        {"Wisdom pearl", kMixolydian, 71, 4, 100, 79, 48, 32, 3, true, {{0, 6, 3, 0}, {3, 6, 0, 4}}},
        {"Goblin dance", kHarmonicMinor, 67, 3, 156, 72, 45, 33, 1, true, {{0, 3, 4, 0}, {5, 1, 4, 0}}},
        {"Builders", kMajor, 65, 4, 116, 69, 46, 33, 1, true, {{0, 4, 5, 3}, {0, 3, 4, 4}}},
        {"Misty hills", kDorian, 69, 4, 84, 78, 89, 32, 3, false, {{0, 3, 0, 3}, {6, 3, 0, 4}}},
        {"Red book", kMinor, 62, 4, 108, 70, 19, 43, 2, false, {{0, 5, 2, 6}, {3, 0, 4, 4}}},
        {"Homeward", kMajor, 67, 4, 122, 73, 24, 32, 1, true, {{0, 5, 3, 4}, {3, 4, 0, 0}}},
    };
}

// Key of scale degree `degree` (any integer) relative to the tonic.
int Degree(const Style& s, int degree) {
    // Rounds down even for negative degrees. Degree -1 gives octave -1 and step 6, so in a major
    // key on 72 it is 72 - 12 + 11 = 71. Degree 9 gives octave 1, step 2, so 72 + 12 + 4 = 88.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    return s.tonic + 12 * octave + s.scale[static_cast<std::size_t>(step)];
}

// Tracks are written in this order, with the tempo track first. Its name is replaced by the
// piece's title.
struct Piece {
    Track tempo{"Tempo", {}};
    Track melody{"Melody", {}};
    Track harmony{"Harmony", {}};
    Track bass{"Bass", {}};
    Track drums{"Drums", {}};
};

// A motif: note lengths in eighths over two bars, and a contour of scale steps.
struct Motif {
    std::vector<int> lengths;
    std::vector<int> steps;
};

// beats × 4 eighths make two bars, 16 for 4/4. The last length is cut with min so the lengths fill
// exactly that. About one step in six is a wide jump of up to 4 degrees, the rest move by 2 or
// less.
Motif MakeMotif(Random& r, int beats) {
    const int eighths = beats * 2 * 2;
    const int choices[] = {1, 2, 2, 2, 3, 4, 4, 6};
    Motif m;
    int left = eighths;
    while (left > 0) {
        const int len = std::min(choices[r.Int(0, 7)], left);
        m.lengths.push_back(len);
        m.steps.push_back(r.Int(0, 5) == 0 ? r.Int(-4, 4) : r.Int(-2, 2));
        left -= len;
    }
    return m;
}

Piece Compose(int index) {
    const Style s = Styles()[static_cast<std::size_t>(index)];
    // Every random draw comes in a fixed order: two motifs, then per-bar variations and rests. Any
    // added or reordered draw changes all later notes of the piece.
    Random r(static_cast<std::uint64_t>(index) + 1);
    Piece piece;
    const std::uint32_t beat = kDivision;
    const std::uint32_t bar = beat * static_cast<std::uint32_t>(s.beats);
    const std::uint32_t eighth = beat / 2;

    // Length: close to two minutes, whole eight-bar phrases.
    const double barSeconds = 60.0 * s.beats / s.bpm;
    // Town square, in 4/4 at 112 bpm, has a 2.14 s bar and 17.1 s phrases. 120 / 17.1 + 0.5 = 7.5
    // truncates to 7 phrases, or 56 bars. At least two phrases are written.
    const int phrases = std::max(2, static_cast<int>(120.0 / (8 * barSeconds) + 0.5));
    const int bars = phrases * 8;

    // Tempo meta event with microseconds per quarter in three big-endian bytes; 112 bpm gives
    // 535714.
    const std::uint32_t microsPerQuarter = static_cast<std::uint32_t>(60000000 / s.bpm);
    piece.tempo.Raw(0, {0xff, 0x51, 0x03, static_cast<std::uint8_t>(microsPerQuarter >> 16),
                        static_cast<std::uint8_t>(microsPerQuarter >> 8), static_cast<std::uint8_t>(microsPerQuarter)});
    // Time-signature meta event: numerator, denominator as a power of two (2 means quarters), 24
    // MIDI clocks per click, 8 thirty-seconds per quarter.
    piece.tempo.Raw(0, {0xff, 0x58, 0x04, static_cast<std::uint8_t>(s.beats), 0x02, 24, 8});
    piece.tempo.name = s.title;

    // Program change, then controller 7 (volume) and controller 10 (pan) on the track's channel.
    const auto setup = [](Track& t, int channel, int program, int volume, int pan) {
        t.Raw(0, {static_cast<std::uint8_t>(0xc0 | channel), static_cast<std::uint8_t>(program)});
        t.Raw(0, {static_cast<std::uint8_t>(0xb0 | channel), 7, static_cast<std::uint8_t>(volume)});
        t.Raw(0, {static_cast<std::uint8_t>(0xb0 | channel), 10, static_cast<std::uint8_t>(pan)});
    };
    setup(piece.melody, 0, s.melody, 100, 64);
    setup(piece.harmony, 1, s.harmony, 70, 44);
    setup(piece.bass, 2, s.bass, 90, 84);
    // Controller 7 on channel 9: drum volume. Drums get no program change.
    piece.drums.Raw(0, {0xb9, 7, 80});

    // Form A A B A ...: the B phrases use the second progression and a second motif.
    const Motif motifA = MakeMotif(r, s.beats);
    const Motif motifB = MakeMotif(r, s.beats);
    int previous = 0; // melody's scale degree
    for (int b = 0; b < bars; ++b) {
        const int phrase = b / 8;
        // Phrases 0 to 3 run A A B A and the pattern repeats, so 7 phrases give A A B A A A B.
        const bool sectionB = phrase % 4 == 2;
        const std::vector<int>& prog = s.progressions[sectionB ? 1 : 0];
        const int chord = prog[static_cast<std::size_t>(b % 4)];
        const bool cadence = b % 8 == 7;
        // The last bar's harmony and bass land on the tonic chord whatever the progression says.
        // The melody's chord choice still uses chord.
        const int finalChord = b == bars - 1 ? 0 : chord;
        const std::uint32_t at = static_cast<std::uint32_t>(b) * bar;
        // Extra loudness on the first bar of each phrase. Harmony and melody add half of it, 6.
        const int accent = (b % 8 == 0) ? 12 : 0;

        // Harmony: held triad or broken chord.
        const int triad[3] = {Degree(s, finalChord) - 12, Degree(s, finalChord + 2) - 12,
                              Degree(s, finalChord + 4) - 12};
        if (s.arpeggio) {
            // One note per eighth, beats × 2 per bar, so 3/4 uses only the first six pattern
            // entries. Every fourth eighth jumps an octave up, and the first is 10 louder.
            for (int e = 0; e < s.beats * 2; ++e) {
                const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
                piece.harmony.Note(1, at + static_cast<std::uint32_t>(e) * eighth, eighth,
                                   triad[pattern[e % 8]] + (e % 4 == 3 ? 12 : 0), 58 + (e == 0 ? 10 : 0));
            }
        } else {
            for (int k : triad) {
                // Held 10 ticks short of the bar so each chord ends before the next one starts.
                piece.harmony.Note(1, at, bar - 10, k, 56 + accent / 2);
            }
        }

        // Bass: root on the first beat, fifth or root on the others.
        const int root = Degree(s, finalChord) - 24 - (Degree(s, finalChord) - 24 > 52 ? 12 : 0);
        for (int beatIndex = 0; beatIndex < s.beats; ++beatIndex) {
            // Odd beats play the fifth above the root and even beats the root. So 4/4 goes root,
            // fifth, root, fifth.
            const int key = beatIndex == 0 ? root : (beatIndex % 2 == 1 ? root + 7 : root);
            piece.bass.Note(2, at + static_cast<std::uint32_t>(beatIndex) * beat, beat - 20, key,
                            beatIndex == 0 ? 96 : 76);
        }

        // Melody: the motif's rhythm over two bars, its notes pulled to the chord on strong beats.
        if (b % 2 == 0) {
            const Motif& m = sectionB ? motifB : motifA;
            std::uint32_t t = at;
            // Drawn once per motif; in odd phrases every step of the motif is shifted by the same
            // -1, 0 or 1.
            const int varied = (phrase % 2 == 1) ? r.Int(-1, 1) : 0;
            for (std::size_t i = 0; i < m.lengths.size(); ++i) {
                const std::uint32_t len = static_cast<std::uint32_t>(m.lengths[i]) * eighth;
                const int barOfNote = (t - at) >= bar ? 1 : 0;
                // Notes past the first bar follow the next bar's chord in the progression.
                const int here = barOfNote == 0 ? chord : prog[static_cast<std::size_t>((b + 1) % 4)];
                const int step = m.steps[i] + varied;
                int target = previous + step;
                // Keep the line within about an octave and a half: turn back at the edges.
                if (target > 9 || target < -2) {
                    target = previous - step;
                }
                // A note starting on a beat is pulled to a chord tone, gets 10 more velocity and
                // is never a rest.
                const bool strong = ((t - at) % beat) == 0;
                if (strong) {
                    // The next chord tone in the direction the contour moves (the same one when
                    // it stands still), so the line walks through the harmony.
                    const auto isChordTone = [here](int d) {
                        // Distance in degrees from the chord root, brought into 0 to 6 even for
                        // negative degrees. 0, 2 and 4 make a triad.
                        const int rel = ((d - here) % 7 + 7) % 7;
                        return rel == 0 || rel == 2 || rel == 4;
                    };
                    int d = previous;
                    // Chord tones lie at most three degrees apart, so each of these loops stops
                    // within three steps.
                    if (step > 0 || (step == 0 && !isChordTone(d))) {
                        do {
                            ++d;
                        } while (!isChordTone(d));
                    } else if (step < 0) {
                        do {
                            --d;
                        } while (!isChordTone(d));
                    }
                    if (std::abs(step) >= 3) {
                        // A leap: one chord tone further.
                        do {
                            d += step > 0 ? 1 : -1;
                        } while (!isChordTone(d));
                    }
                    // A chord tone past the edges is mirrored around the previous note instead.
                    target = (d > 10 || d < -3) ? previous - (d - previous) : d;
                }
                // Degrees -3 to 11; in a major key on 72 that is keys 67 to 89.
                target = std::clamp(target, -3, 11);
                // The && short-circuits, so a random draw is spent only on off-beat notes.
                const bool rest = !strong && r.Chance(8);
                // The final motif starts at bar bars - 2; its last note is forced onto the tonic.
                const bool lastOfPiece = b >= bars - 2 && i + 1 == m.lengths.size();
                if (lastOfPiece) {
                    target = 0;
                }
                if (!rest) {
                    // 12 ticks shorter than its slot, so consecutive notes stay separate.
                    piece.melody.Note(0, t, len - 12, Degree(s, target), 84 + (strong ? 10 : 0) + accent / 2);
                }
                // Updated even for a rest, so the line continues from where it would have been.
                previous = target;
                t += len;
            }
            // Only the motif covering bars 6 and 7 of a phrase reaches this. The next phrase then
            // starts from degree 0 or 2.
            if (cadence || (b + 1) % 8 == 7) {
                previous = r.Int(0, 1) * 2;
            }
        }

        // Drums on channel 10.
        if (s.drums != 3 || b % 8 == 7) {
            for (int e = 0; e < s.beats * 2; ++e) {
                const std::uint32_t et = at + static_cast<std::uint32_t>(e) * eighth;
                const bool onBeat = e % 2 == 0;
                const int beatIndex = e / 2;
                switch (s.drums) {
                // Bass drum on even beats, snare on odd beats, and two quick snare hits in each
                // eighth of the last beat.
                case 0: // march: bass drum, snare rolls on the last beat
                    if (onBeat && beatIndex % 2 == 0) {
                        piece.drums.Note(9, et, eighth, 36, 100);
                    }
                    if (onBeat && beatIndex % 2 == 1) {
                        piece.drums.Note(9, et, eighth, 38, 86);
                    }
                    if (beatIndex == s.beats - 1) {
                        piece.drums.Note(9, et, eighth / 2, 38, 60);
                        piece.drums.Note(9, et + eighth / 2, eighth / 2, 38, 64);
                    }
                    break;
                case 1: // dance: kick, snare on the back beat, hats on eighths
                    if (onBeat && beatIndex == 0) {
                        piece.drums.Note(9, et, eighth, 36, 104);
                    }
                    // In 3/4 both later beats get a hi-hat instead of a snare; in 4/4 beats 2 and
                    // 4 get the snare.
                    if (onBeat && beatIndex > 0 && (s.beats == 3 || beatIndex % 2 == 1)) {
                        piece.drums.Note(9, et, eighth, s.beats == 3 ? 42 : 38, 80);
                    }
                    piece.drums.Note(9, et, eighth / 2, 42, onBeat ? 70 : 50);
                    break;
                case 2: // hand drums and tambourine
                    // Three hand-drum keys for the downbeat, other beats and off-beats. A
                    // tambourine is added on odd beats.
                    piece.drums.Note(9, et, eighth, onBeat ? (beatIndex == 0 ? 60 : 61) : 62, onBeat ? 90 : 60);
                    if (beatIndex % 2 == 1 && onBeat) {
                        piece.drums.Note(9, et, eighth, 54, 66);
                    }
                    break;
                // Only soft pieces reach this, and only on a phrase's last bar, so there is one
                // cymbal held a whole bar per phrase.
                default: // soft pieces: a cymbal swell at the phrase end
                    if (e == 0) {
                        piece.drums.Note(9, et, bar, 52, 50);
                    }
                    break;
                }
            }
        }
        if (b == bars - 1) {
            // Hold the last chord a little longer.
            for (int k : triad) {
                // Starts where the last bar ends and lasts two beats, so the piece closes on the
                // tonic triad, root and tonic note.
                piece.harmony.Note(1, at + bar, beat * 2, k, 50);
            }
            piece.bass.Note(2, at + bar, beat * 2, root, 80);
            piece.melody.Note(0, at + bar, beat * 2, Degree(s, 0), 80);
        }
    }
    return piece;
}

bool Write(const std::string& path, Piece piece) {
    // Header chunk: length 6, format 1, five tracks; the 2-byte division follows.
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 5};
    PutBE(out, kDivision, 2);
    for (Track* t : {&piece.tempo, &piece.melody, &piece.harmony, &piece.bass, &piece.drums}) {
        const std::vector<std::uint8_t> chunk = TrackChunk(*t);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // False when the file could not be opened or written.
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelluria-musicgen DATA_DIR\n");
        return 2;
    }
    // Each piece is composed and written before the next. The first failure stops the run with
    // exit code 1, and earlier files stay written.
    for (int i = 0; i < 16; ++i) {
        const std::string path = std::string(argv[1]) + "/" + std::to_string(i) + ".mid";
        if (!Write(path, Compose(i))) {
            std::fprintf(stderr, "zelluria-musicgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
