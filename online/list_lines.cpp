#include "online/list_lines.h"
#include <cstring>
#include "codeplug/io/safe_file.h"
#include "codeplug/io/text_encoding.h"

namespace {
constexpr size_t kBufferSize = 256 * 1024;
constexpr size_t kLongestSequence = 4;

// ASCII forms of U+00C0 .. U+017F, two characters per code point (blank-padded);
// "  " marks a character without an ASCII form.
const char kLatinBase[] =
    "A A A A A A AEC E E E E I I I I D N O O O O O   O U U U U Y THss"   // C0..DF
    "a a a a a a aec e e e e i i i i d n o o o o o   o u u u u y thy "   // E0..FF
    "A a A a A a C c C c C c C c D d D d E e E e E e E e E e G g G g "   // 100..11F
    "G g G g H h H h I i I i I i I i I i IJijJ j K k k L l L l L l L "   // 120..13F
    "l L l N n N n N n n N n O o O o O o OEoeR r R r R r S s S s S s "   // 140..15F
    "S s T t T t T t U u U u U u U u U u U u W w Y y Y Z z Z z Z z s ";  // 160..17F

// Adds the 8-bit form of one character to a line being read. Blanks are
// counted rather than stored until something follows them, so a line of a
// user and a gigabyte of blanks costs nothing.
struct LineBuilder {
    ListLineReader::Line& line;
    size_t blanks = 0;

    void Put(char c) {
        ++line.length;
        if (c == ' ') {
            if (!line.text.empty()) ++blanks;
            return;
        }
        if (line.text.size() + blanks + 1 > ListLineReader::kMaxLineLength) {
            line.cut = true;
            return;
        }
        line.text.append(blanks, ' ');
        blanks = 0;
        line.text += c;
    }
    // A run of characters that are neither blanks nor line ends, at once.
    void PutRun(const uint8_t* run, size_t n) {
        line.length += n;
        if (line.text.size() + blanks + n > ListLineReader::kMaxLineLength) {
            line.cut = true;
            return;
        }
        line.text.append(blanks, ' ');
        blanks = 0;
        line.text.append(reinterpret_cast<const char*>(run), n);
    }
    void PutCharacter(char32_t cp) {
        if (cp >= 0x20 && cp < 0x80) {
            Put(char(cp));
        } else if (cp >= 0xC0 && cp <= 0x17F) {
            const char* two = kLatinBase + 2 * (cp - 0xC0);
            Put(two[0]);
            if (two[0] != ' ' && two[1] != ' ') Put(two[1]);
        } else {
            Put(' ');
        }
    }
};
} // namespace

ListLineReader::ListLineReader(const uint8_t* data, size_t size) : p(data), end(data + size), total(size) {
    atEnd = true;   // nothing more to fill from
}

ListLineReader::ListLineReader(RegularFileReader& file)
    : file(&file), buffer(new uint8_t[kBufferSize]), total(file.Size()) {
    p = end = buffer.get();
}

ListLineReader::~ListLineReader() = default;

// Keeps the few bytes of a sequence cut by the buffer's end and reads more
// behind them; false when nothing more is there.
bool ListLineReader::Fill() {
    if (atEnd) return false;
    const size_t kept = size_t(end - p);
    std::memmove(buffer.get(), p, kept);
    p = buffer.get();
    end = p + kept;
    const long n = file->ReadSome(buffer.get() + kept, kBufferSize - kept);
    if (n < 0) failed = true;
    if (n <= 0) {
        atEnd = true;
        return kept > 0;
    }
    end += n;
    return true;
}

bool ListLineReader::Next(Line& line) {
    line.text.clear();
    line.length = 0;
    line.cut = false;
    LineBuilder out{line};
    for (;;) {
        if (size_t(end - p) < kLongestSequence && !atEnd) Fill();
        if (p >= end) return line.length > 0;
        if (!started) {
            started = true;
            if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
                p += 3;
                consumed += 3;
                continue;
            }
        }
        const uint8_t b = *p;
        if (b == '\r' || b == '\n') {
            ++p;
            ++consumed;
            if (line.length > 0) return true;
            continue;
        }
        if (b > 0x20 && b < 0x80) {
            const uint8_t* q = p + 1;
            while (q < end && *q > 0x20 && *q < 0x80) ++q;
            out.PutRun(p, size_t(q - p));
            consumed += uint64_t(q - p);
            p = q;
            continue;
        }
        if (b < 0x80) {
            out.Put(' ');
            ++p;
            ++consumed;
            continue;
        }
        char32_t cp = 0;
        size_t n = Utf8Sequence(std::string_view(reinterpret_cast<const char*>(p), size_t(end - p)), 0, cp);
        if (n == 0) {
            cp = Windows1252Character(b);
            n = 1;
        }
        out.PutCharacter(cp);
        p += n;
        consumed += n;
    }
}
