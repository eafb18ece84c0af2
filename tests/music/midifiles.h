/*
 * Builds and measures sound files for the music tests. OneNoteTune writes a one-track Standard
 * MIDI File whose single note lasts a given time, MidiSeconds reads any such file's tempo map back
 * into seconds, and MeasureWav finds the length and RMS of 16-bit PCM data in a WAV. OneNoteTune
 * and MidiSeconds agree on 480 ticks and 500000 µs per quarter, so OneNoteTune(0.3) puts 288 ticks
 * before the note-off and reads back as 288 * 500000 / 480 / 1e6 = 0.3 s. MIDI fields are
 * big-endian (PutBig, big) and WAV fields little-endian (little).
 */
#pragma once
// Small Standard MIDI File helpers for the music tests: a one-note fixture tune, the
// playing time of a file by its tempo map, and the length and loudness of a 16-bit WAV.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace zel::test {

// Appends the low `bytes` bytes of value, most significant first; 480 with 2 bytes appends 0x01
// then 0xE0.
inline void PutBig(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A format-0 tune of one piano note lasting `seconds` at 120 beats per minute.
inline std::string OneNoteTune(double seconds) {
    constexpr int kDivision = 480; // ticks per quarter note; a quarter lasts 0.5 s at 120 bpm
    // Two quarters make a second at 120 bpm, so 1.5 s gives 1.5 * 2 * 480 = 1440 ticks; the cast
    // drops any fraction of a tick.
    const auto ticks = static_cast<std::uint32_t>(seconds * 2 * kDivision);
    std::string track;
    // Appends value as a variable-length quantity: seven bits per byte, highest group first, every
    // byte but the last with its top bit set; 1440 becomes 0x8B 0x20.
    auto delta = [&track](std::uint32_t value) {
        std::string bytes(1, static_cast<char>(value & 0x7f));
        while ((value >>= 7) != 0) {
            bytes.insert(bytes.begin(), static_cast<char>((value & 0x7f) | 0x80));
        }
        track += bytes;
    };
    // Every event but the note-off sits at delta 0, so the note-off's delta alone sets the tune's
    // length.
    delta(0);
    track += std::string("\xff\x51\x03\x07\xa1\x20", 6); // 500000 us per quarter
    delta(0);
    track += std::string("\xc0\x00", 2); // piano
    delta(0);
    track += std::string("\x90\x3c\x64", 3);
    delta(ticks);
    track += std::string("\x80\x3c\x00", 3);
    delta(0);
    track += std::string("\xff\x2f\x00", 3);

    // The track is built first because the track chunk's length field must hold its exact byte
    // count.
    std::string file = "MThd";
    PutBig(file, 6, 4);
    PutBig(file, 0, 2);
    PutBig(file, 1, 2);
    PutBig(file, kDivision, 2);
    file += "MTrk";
    PutBig(file, static_cast<std::uint32_t>(track.size()), 4);
    return file + track;
}

// A file that does not open yields an empty string, which both readers reject as too short.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The playing time of a Standard MIDI File in seconds: from its start to its last event,
// following every tempo change. Negative when the file does not read.
inline double MidiSeconds(const std::string& bytes) {
    auto at = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    auto big = [&](std::size_t i, int n) {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) {
            v = (v << 8) | at(i + k);
        }
        return v;
    };
    // Anything shorter than the 14-byte header or not starting with the header tag, such as a text
    // file, gives -1.
    if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0) {
        return -1;
    }
    // The division field is used as ticks per quarter note.
    const int tracks = static_cast<int>(big(10, 2));
    const std::uint32_t division = big(12, 2);
    // Absolute tick to microseconds per quarter, seeded with 500000 so a file without tempo events
    // plays at 120 bpm; a tempo event at tick 0 replaces the seed.
    std::map<std::uint32_t, std::uint32_t> tempos{{0, 500000}};
    std::uint32_t lastTick = 0;
    // Skips the header by its stated length, so a header longer than 6 bytes is still passed over.
    std::size_t pos = 8 + big(4, 4);
    for (int t = 0; t < tracks && pos + 8 <= bytes.size(); ++t) {
        const std::size_t end = pos + 8 + big(pos + 4, 4);
        std::size_t i = pos + 8;
        // Ticks and running status restart in each track.
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        auto varlen = [&]() {
            std::uint32_t v = 0;
            std::uint8_t b = 0;
            do {
                b = at(i++);
                v = (v << 7) | (b & 0x7f);
            } while ((b & 0x80) != 0);
            return v;
        };
        while (i < end) {
            tick += varlen();
            // A byte with its top bit clear is running status: the previous status is reused and
            // the byte is left as event data.
            std::uint8_t first = at(i);
            if (first & 0x80) {
                status = first;
                ++i;
            }
            if (status == 0xff) {
                const std::uint8_t type = at(i++);
                const std::uint32_t length = varlen();
                // Only a 3-byte set-tempo payload enters the map; every other meta event is
                // skipped by its length.
                if (type == 0x51 && length == 3) {
                    tempos[tick] = big(i, 3);
                }
                i += length;
            } else if (status == 0xf0 || status == 0xf7) {
                i += varlen();
            } else {
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                const std::uint8_t kind = status & 0xf0;
                i += (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
            }
        }
        // The end is the latest final tick over all tracks, end-of-track events included.
        lastTick = std::max(lastTick, tick);
        pos = end;
    }
    double seconds = 0;
    std::uint32_t tick = 0;
    std::uint32_t tempo = 500000;
    // Sums each stretch between tempo changes at the tempo then in force; changes at or after
    // lastTick add nothing, and lastTick 0 gives 0 s.
    for (const auto& [changeTick, changeTempo] : tempos) {
        if (changeTick >= lastTick) {
            break;
        }
        seconds += double(changeTick - tick) * tempo / division / 1e6;
        tick = changeTick;
        tempo = changeTempo;
    }
    return seconds + double(lastTick - tick) * tempo / division / 1e6;
}

struct WavMeasure {
    bool ok = false;
    double seconds = 0;
    double rms = 0; // of all samples, full scale 1
};

// Walks the chunks after the 12-byte header, takes channels, rate and bits from "fmt ", and
// measures the first "data" chunk met after a 16-bit fmt with nonzero channels and rate.
inline WavMeasure MeasureWav(const std::string& bytes) {
    WavMeasure m;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return m;
    }
    auto little = [&bytes](std::size_t i, int n) {
        std::uint32_t v = 0;
        for (int k = n - 1; k >= 0; --k) {
            v = (v << 8) | static_cast<std::uint8_t>(bytes[i + k]);
        }
        return v;
    };
    int channels = 0;
    int bits = 0;
    std::uint32_t rate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::string id = bytes.substr(pos, 4);
        const std::size_t size = little(pos + 4, 4);
        const std::size_t body = pos + 8;
        if (id == "fmt ") {
            channels = static_cast<int>(little(body + 2, 2));
            rate = little(body + 4, 4);
            bits = static_cast<int>(little(body + 14, 2));
        } else if (id == "data" && bits == 16 && channels > 0 && rate > 0) {
            // A stated size beyond the bytes present is clipped, so a truncated recording is still
            // measured.
            const std::size_t available = std::min(size, bytes.size() - body);
            // Samples are counted over all channels: 176400 bytes of stereo at 44100 Hz are 88200
            // samples, and 88200 / 2 / 44100 = 1.0 s.
            const std::size_t samples = available / 2;
            double sum = 0;
            for (std::size_t s = 0; s < samples; ++s) {
                const auto v = static_cast<std::int16_t>(little(body + 2 * s, 2));
                sum += double(v) * v;
            }
            m.ok = samples > 0;
            m.seconds = double(samples) / channels / rate;
            // Dividing by 32768 puts full scale at 1.
            m.rms = samples ? std::sqrt(sum / samples) / 32768.0 : 0;
            return m;
        }
        // An odd-sized chunk is followed by one pad byte.
        pos = body + size + (size & 1);
    }
    return m;
}

} // namespace zel::test
