#include "codeplug/text/text_tree.h"
#include <cctype>
#include <sstream>
#include <unordered_map>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

namespace {
const std::string kNoText;
} // namespace

// Builds the tree from the parser's events. Children of an open collection
// wait on a stack and move into the shared children array when it closes,
// so every collection's children lie side by side.
class TextTreeBuilder : public YAML::EventHandler {
public:
    // `text`: the text yaml-cpp reads, to place empty sequence items.
    explicit TextTreeBuilder(TextTree& tree, const std::string* text = nullptr) : tree(tree), text(text) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const bool item = !open.empty() && tree.nodes[open.back().index].kind == TextTree::Kind::Sequence;
        Add(TextTree::Kind::Null, item && text ? EmptyItemMark(mark) : mark, 0, anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const auto it = anchors.find(anchor);
        // The parser refuses unknown anchors itself; this only guards the tree.
        if (it == anchors.end()) throw YAML::ParserException(mark, "the alias names no anchor");
        Add(TextTree::Kind::Alias, mark, it->second, 0);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& value) override {
        tree.scalars.push_back(value);
        Add(TextTree::Kind::Scalar, mark, uint32_t(tree.scalars.size() - 1), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        Open(TextTree::Kind::Sequence, mark, anchor);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        Open(TextTree::Kind::Map, mark, anchor);
    }
    void OnMapEnd() override { Close(); }

private:
    // yaml-cpp places an empty item of a block sequence ("-" alone on its
    // line) where the next item or the end of the list is. The item's own
    // place is its "-": the nearest line before that one other than blank or
    // comment lines, when it holds only the "-".
    YAML::Mark EmptyItemMark(YAML::Mark mark) const {
        if (mark.pos < 0 || size_t(mark.pos) > text->size()) return mark;
        size_t lineStart = text->rfind('\n', mark.pos > 0 ? size_t(mark.pos) - 1 : 0);
        for (int line = mark.line - 1; line >= 0 && lineStart != std::string::npos && lineStart > 0; --line) {
            const size_t end = lineStart;   // the line feed ending the line before
            const size_t previous = text->rfind('\n', end - 1);
            const size_t begin = previous == std::string::npos ? 0 : previous + 1;
            const size_t first = text->find_first_not_of(" \t\r", begin);
            if (first >= end || (*text)[first] == '#') {   // blank or comment only
                lineStart = previous;
                continue;
            }
            if ((*text)[first] != '-') return mark;
            const size_t after = text->find_first_not_of(" \t\r", first + 1);
            if (after < end && (*text)[after] != '#') return mark;
            YAML::Mark own = mark;
            own.pos = int(first);
            own.line = line;
            own.column = int(first - begin);
            return own;
        }
        return mark;
    }

    uint32_t Add(TextTree::Kind kind, const YAML::Mark& mark, uint32_t first, YAML::anchor_t anchor) {
        // The tree's memory is bounded by what a codeplug's text can hold.
        if (tree.nodes.size() >= TextTree::kMaxNodes)
            throw YAML::ParserException(mark, "the text holds more than " + std::to_string(TextTree::kMaxNodes) +
                                                  " keys and values, more than any codeplug has");
        const auto index = uint32_t(tree.nodes.size());
        tree.nodes.push_back({kind, mark, first, 0});
        if (anchor) anchors[anchor] = index;
        if (!open.empty()) pending.push_back(index);
        tree.empty = false;
        return index;
    }
    void Open(TextTree::Kind kind, const YAML::Mark& mark, YAML::anchor_t anchor) {
        const uint32_t index = Add(kind, mark, 0, anchor);
        open.push_back({index, pending.size()});
    }
    void Close() {
        const auto [index, from] = open.back();
        open.pop_back();
        TextTree::Node& node = tree.nodes[index];
        node.first = uint32_t(tree.children.size());
        node.count = uint32_t(pending.size() - from);
        tree.children.insert(tree.children.end(), pending.begin() + std::ptrdiff_t(from), pending.end());
        pending.resize(from);
    }

    struct OpenCollection {
        uint32_t index;
        size_t from;   // where its children start in `pending`
    };
    TextTree& tree;
    const std::string* text;
    std::vector<OpenCollection> open;
    std::vector<uint32_t> pending;
    std::unordered_map<YAML::anchor_t, uint32_t> anchors;
};

namespace {

// Reads the block form the export writes (and that people keep when they edit
// it) straight into the builder: maps and sequences by indentation, plain and
// double-quoted scalars on one line, empty flow collections, comments. At the
// first thing outside that form it gives up and yaml-cpp reads the text from
// the start, so every other text, and every error, is yaml-cpp's. What it
// accepts it reads exactly as yaml-cpp does, places included; the scanner of
// yaml-cpp takes most of the time of an import otherwise.
class BlockReader {
public:
    BlockReader(const std::string& text, TextTreeBuilder& out) : text(text), out(out) {}

    bool Read() {
        if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xEF) return false;   // a byte order mark
        bool any = false, pending = false;
        int pendingIndent = -1, limit = -1;   // deeper content lines would continue a value
        size_t pos = 0;
        for (line = 0; pos < text.size(); ++line) {
            size_t eol = text.find('\n', pos);
            if (eol == std::string::npos) eol = text.size();
            begin = pos;
            end = eol;
            pos = eol + 1;
            for (size_t i = begin; i < end; ++i)
                if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F) return false;
            int n = 0;
            while (begin + size_t(n) < end && text[begin + size_t(n)] == ' ') ++n;
            if (begin + size_t(n) == end) continue;
            if (At(n) == '#') {
                if (!pending && any && n > limit) return false;
                continue;
            }
            const bool dash = At(n) == '-';
            if (pending) {
                if (dash ? n < pendingIndent : n <= pendingIndent) return false;   // a null value
                Open(!dash, n);
                pending = false;
            } else {
                if (any && n > limit) return false;
                while (!levels.empty() && (levels.back().indent > n || (levels.back().seq && !dash && levels.back().indent == n)))
                    Close();
                if (levels.empty()) {
                    if (any) return false;
                    Open(!dash, n);
                }
                if (levels.back().indent != n || levels.back().seq != dash) return false;
            }
            any = true;
            int c = n;
            if (dash) {
                if (Length() <= n + 1 || At(n + 1) != ' ') return false;
                c = n + 2;
                while (c < Length() && At(c) == ' ') ++c;
                if (c >= Length() || At(c) == '#' || At(c) == '-') return false;
                if (KeyEnd(c) < 0) {
                    if (!Value(c)) return false;
                    limit = n;
                    continue;
                }
                Open(true, c);
            }
            // A key of the map at column c, then its value or a nested block.
            const int colon = KeyEnd(c);
            if (colon < 0) return false;
            out.OnScalar(MarkAt(c), "?", 0, text.substr(begin + size_t(c), size_t(colon - c)));
            int v = colon + 1;
            while (v < Length() && At(v) == ' ') ++v;
            if (v >= Length() || At(v) == '#') {
                if (v < Length() && v == colon + 1) return false;   // "key:#"
                pending = true;
                pendingIndent = c;
                continue;
            }
            if (!Value(v)) return false;
            limit = c;
        }
        if (pending || !any) return false;
        while (!levels.empty()) Close();
        return true;
    }

private:
    struct Level {
        bool seq;
        int indent;
    };

    char At(int column) const { return text[begin + size_t(column)]; }
    int Length() const { return int(end - begin); }
    YAML::Mark MarkAt(int column) const {
        YAML::Mark m;
        m.pos = int(begin) + column;
        m.line = line;
        m.column = column;
        return m;
    }
    void Open(bool map, int indent) {
        if (map) out.OnMapStart(MarkAt(indent), "?", 0, YAML::EmitterStyle::Block);
        else out.OnSequenceStart(MarkAt(indent), "?", 0, YAML::EmitterStyle::Block);
        levels.push_back({!map, indent});
    }
    void Close() {
        if (levels.back().seq) out.OnSequenceEnd();
        else out.OnMapEnd();
        levels.pop_back();
    }
    static bool KeyChar(char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ' ||
               ch == '_' || ch == '.' || ch == '(' || ch == ')' || ch == '/' || ch == '-';
    }
    // The column of the colon ending a plain key that starts at c, or -1.
    int KeyEnd(int c) const {
        const char first = At(c);
        if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9')))
            return -1;
        int i = c;
        while (i < Length() && KeyChar(At(i))) ++i;
        if (i >= Length() || At(i) != ':' || At(i - 1) == ' ') return -1;
        if (i + 1 < Length() && At(i + 1) != ' ') return -1;
        const std::string_view key(text.data() + begin + size_t(c), size_t(i - c));
        if (key == "null" || key == "Null" || key == "NULL") return -1;   // a null key
        return i;
    }
    // Only spaces, or spaces and a comment, from column c on.
    bool RestIsComment(int c) const {
        const int from = c;
        while (c < Length() && At(c) == ' ') ++c;
        return c == Length() || (At(c) == '#' && c > from);
    }
    // A scalar value (or an empty flow collection) at column v, alone on the
    // rest of its line but for a comment.
    bool Value(int v) {
        const char first = At(v);
        if (first == '"') return Quoted(v);
        if (first == '[' || first == '{') {
            if (v + 1 >= Length() || At(v + 1) != (first == '[' ? ']' : '}') || !RestIsComment(v + 2)) return false;
            if (first == '[') {
                out.OnSequenceStart(MarkAt(v), "?", 0, YAML::EmitterStyle::Flow);
                out.OnSequenceEnd();
            } else {
                out.OnMapStart(MarkAt(v), "?", 0, YAML::EmitterStyle::Flow);
                out.OnMapEnd();
            }
            return true;
        }
        static const std::string kIndicators = "-?:,[]{}#&*!|>'\"%@`";
        if (kIndicators.find(first) != std::string::npos &&
            !(first == '-' && v + 1 < Length() && ((At(v + 1) >= '0' && At(v + 1) <= '9') || At(v + 1) == '.')))
            return false;
        int e = v;
        while (e < Length() && !(At(e) == '#' && At(e - 1) == ' ')) {
            const char ch = At(e);
            if (static_cast<unsigned char>(ch) >= 0x80) return false;
            if (ch == ':' && (e + 1 == Length() || At(e + 1) == ' ')) return false;
            ++e;
        }
        while (At(e - 1) == ' ') --e;
        const std::string value = text.substr(begin + size_t(v), size_t(e - v));
        if (value == "~" || value == "null" || value == "Null" || value == "NULL") out.OnNull(MarkAt(v), 0);
        else out.OnScalar(MarkAt(v), "?", 0, value);
        return true;
    }
    bool Quoted(int v) {
        std::string value;
        int i = v + 1;
        for (;; ++i) {
            if (i >= Length()) return false;   // continues on the next line
            const char ch = At(i);
            if (ch == '"') break;
            if (ch != '\\') {
                value += ch;
                continue;
            }
            if (++i >= Length()) return false;
            const char e = At(i);
            if (e == '\\' || e == '"') {
                value += e;
            } else if (e == 'x' && i + 2 < Length() && std::isxdigit(static_cast<unsigned char>(At(i + 1))) &&
                       std::isxdigit(static_cast<unsigned char>(At(i + 2)))) {
                const unsigned code = unsigned(std::stoul(text.substr(begin + size_t(i) + 1, 2), nullptr, 16));
                if (code < 0x80) {
                    value += char(code);
                } else {   // a code point, written as UTF-8
                    value += char(0xC0 | (code >> 6));
                    value += char(0x80 | (code & 0x3F));
                }
                i += 2;
            } else {
                return false;
            }
        }
        if (!RestIsComment(i + 1)) return false;
        out.OnScalar(MarkAt(v), "!", 0, value);
        return true;
    }

    const std::string& text;
    TextTreeBuilder& out;
    std::vector<Level> levels;
    size_t begin = 0, end = 0;
    int line = 0;
};

} // namespace

std::shared_ptr<const TextTree> TextTree::Parse(const std::string& text) {
    {
        auto tree = std::make_shared<TextTree>();
        TextTreeBuilder builder(*tree);
        if (BlockReader(text, builder).Read()) {
            tree->quick = true;
            return tree;
        }
    }
    auto tree = std::make_shared<TextTree>();
    std::istringstream in(text);
    YAML::Parser parser(in);
    TextTreeBuilder builder(*tree, &text);
    parser.HandleNextDocument(builder);   // only the first document counts
    return tree;
}

TextNode TextTree::Root() const { return empty ? TextNode() : TextNode(this, 0); }

uint32_t TextTree::Resolve(uint32_t index) const {
    // An alias always names a node made before it, which is never an alias.
    return nodes[index].kind == Kind::Alias ? nodes[index].first : index;
}

TextNode::TextNode(const TextTree* tree, uint32_t index) : tree(tree), index(tree->Resolve(index)) {}

bool TextNode::IsNull() const { return !tree || tree->nodes[index].kind == TextTree::Kind::Null; }
bool TextNode::IsScalar() const { return tree && tree->nodes[index].kind == TextTree::Kind::Scalar; }
bool TextNode::IsSequence() const { return tree && tree->nodes[index].kind == TextTree::Kind::Sequence; }
bool TextNode::IsMap() const { return tree && tree->nodes[index].kind == TextTree::Kind::Map; }

YAML::Mark TextNode::Mark() const { return tree ? tree->nodes[index].mark : YAML::Mark::null_mark(); }

const std::string& TextNode::Scalar() const {
    return IsScalar() ? tree->scalars[tree->nodes[index].first] : kNoText;
}

size_t TextNode::size() const {
    if (IsSequence()) return tree->nodes[index].count;
    if (IsMap()) return tree->nodes[index].count / 2;
    return 0;
}

TextNode TextNode::operator[](std::string_view key) const {
    if (!IsMap()) return {};
    const TextTree::Node& n = tree->nodes[index];
    for (uint32_t i = 0; i + 1 < n.count; i += 2) {
        const TextNode k(tree, tree->children[n.first + i]);
        if (k.IsScalar() && k.Scalar() == key) return TextNode(tree, tree->children[n.first + i + 1]);
    }
    return {};
}

TextNode::const_iterator TextNode::begin() const {
    if (!IsSequence() && !IsMap()) return end();
    const TextTree::Node& n = tree->nodes[index];
    return const_iterator(tree, n.first, n.first + n.count, IsMap());
}

TextNode::const_iterator TextNode::end() const {
    if (!IsSequence() && !IsMap()) return const_iterator(nullptr, 0, 0, false);
    const TextTree::Node& n = tree->nodes[index];
    return const_iterator(tree, n.first + n.count, n.first + n.count, IsMap());
}

void TextNode::const_iterator::Load() {
    if (!tree || position >= end) return;
    if (pairs) {
        entry.first = TextNode(tree, tree->children[position]);
        entry.second = position + 1 < end ? TextNode(tree, tree->children[position + 1]) : TextNode();
        static_cast<TextNode&>(entry) = entry.first;
    } else {
        static_cast<TextNode&>(entry) = TextNode(tree, tree->children[position]);
    }
}
