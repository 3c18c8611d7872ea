#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class RegularFileReader;

// Reads list text (the user lists, the repeater list) one line at a time,
// from a file or from bytes in memory, so that a list costs the entries it
// gives and never the whole text. Each line comes as the 8-bit text the
// radio shows: UTF-8 is decoded (a byte that is not part of a UTF-8
// sequence is read as Windows-1252), letters with a diacritic become their
// base letter (Jürgen -> Jurgen, Łódź -> Lodz), every other character
// outside 0x20..0x7F a blank. CR and LF end lines; a leading byte order mark
// is dropped.
class ListLineReader {
public:
    // A line keeps at most this many characters; the rest of a longer line is
    // read past (`cut`). Every line of a list is far shorter.
    static constexpr size_t kMaxLineLength = 16384;

    ListLineReader(const uint8_t* data, size_t size);
    explicit ListLineReader(RegularFileReader& file);
    ~ListLineReader();

    struct Line {
        std::string text;     // without leading and trailing blanks
        size_t length = 0;    // characters before trimming
        bool cut = false;     // longer than kMaxLineLength after trimming
    };
    // The next line with at least one character (between two line ends); false at the end.
    bool Next(Line& line);
    // Whether reading the file failed (the text then ends early).
    bool Failed() const { return failed; }
    // How far the reader got, in bytes of the input (for a progress bar).
    uint64_t Position() const { return consumed; }
    uint64_t Size() const { return total; }
    // Whether the input held no byte at all.
    bool Empty() const { return total == 0; }

private:
    bool Fill();
    const uint8_t* p = nullptr;
    const uint8_t* end = nullptr;
    RegularFileReader* file = nullptr;
    std::unique_ptr<uint8_t[]> buffer;
    uint64_t consumed = 0, total = 0;
    bool started = false, failed = false, atEnd = false;
};
