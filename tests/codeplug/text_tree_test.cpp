// The tree the codeplug text import reads: for every text it must give what
// yaml-cpp's own node tree gives (kinds, scalars, order, repeated keys,
// aliases, places in the text), and fail where that fails, at the same place.
#include <gtest/gtest.h>
#include <functional>
#include <type_traits>
#include <yaml-cpp/yaml.h>
#include "codeplug/text/text_tree.h"

namespace {

std::string Place(const YAML::Mark& m) {
    return m.is_null() ? "-" : std::to_string(m.line + 1) + ":" + std::to_string(m.column + 1);
}

// Both trees written out the same way, with every node's kind and place.
template <typename Node>
std::string Describe(const Node& n, int depth = 0) {
    if (depth > 8) return "...";
    if constexpr (std::is_same_v<Node, YAML::Node>)
        if (!n.IsDefined()) return "missing";
    std::string out = "@" + Place(n.Mark());
    if (n.IsNull()) return out + " null";
    if (n.IsScalar()) return out + " '" + n.Scalar() + "'";
    out += n.IsMap() ? " {" : " [";
    for (auto it = n.begin(); it != n.end(); ++it) {
        if (n.IsMap()) out += Describe<Node>(it->first, depth + 1) + ": " + Describe<Node>(it->second, depth + 1) + ", ";
        else out += Describe<Node>(*it, depth + 1) + ", ";
    }
    return out + (n.IsMap() ? "}" : "]");
}

// Texts in the block form the export writes: read without yaml-cpp's scanner.
const std::vector<std::string> kBlockTexts = {
    "# Quillmere codeplug\nmodel: MD-UV390\nchannels:\n  # channel 1\n  - name: \"Ch 1\"\n    rx frequency: 439.12500\n"
    "    contact: 3  # Home\n    tx tone: D 23 inv\n  # channel 2\n  - name: \"Two \\\"q\\\" \\\\ \\x01\\xE9\"\n"
    "    offset: -5\n    erased: 0xFFFFFFFF\nzones: []\ngeneral settings:\n  radio name: \"Ünïcode\"\n  id: 1234567\n",
    "model: MD-390\nchannels:\n- name: x\n- name: y\nnext: {}\n",
    "a: ~\nb: null\nc: NULL   # none\nd: true\n",
    "list:\n  - plain item\n  - \"quoted item\"\n  -   name: deep\n      mode: Digital\n",
    "- just\n- a list\n",
    "  indented:\n    x: 1\n  y: 2\n",
    "a: 1\na: 2\nb:\n  - x\n\n\n  - y   \nc: with:colon\n",
    "members:\n  # comment between\n      # at any depth\n  - 12  # Repeater\n  - 14\n",
    "dtmf: 12*#\nbytes: x, y [z] {w}\nnote: it's \"q\"  # comment\nlist:\n  - a,b\n  - c]d\n",
};

const std::vector<std::string> kTexts = {
    "",
    "# only a comment\n",
    "model: MD-390\nchannels: []\n",
    "model: MD-390\nchannels:\n  # channel 1\n  - name: \"Ch 1\"\n    rx frequency: 439.12500\n    mode: Digital\n"
    "  - name: \"Two\\x01\\\"\"\n    tx tone: D 23 inv  # a comment\n",
    "a: ~\nb: null\nc:\nd: 'single ''quoted'''\ne: \"~\"\n",
    "a: 1\na: 2\nb: {x: 1, x: [1, 2]}\n",
    "list:\n  - &one {name: X, mode: Digital}\n  - *one\n  - *one\n",
    "seq: &s [1, 2]\ncopy: *s\nmap: &m\n  k: v\nagain: *m\n",
    "? complex key\n: value\n[1, 2]: flow key\n",
    "- just\n- a list\n",
    "plain scalar\n",
    "first: 1\n---\nsecond: 2\n",
    "text: |\n  two\n  lines\nfolded: >\n  one\n  line\n",
    "tagged: !!str 12\nother: !custom x\n",
    "nested:\n  - - a\n    - b\n  - {c: [d, {e: f}]}\n",
};

TEST(TextTree, GivesWhatTheNodeTreeGives) {
    std::vector<std::string> texts = kTexts;
    texts.insert(texts.end(), kBlockTexts.begin(), kBlockTexts.end());
    for (const std::string& text : kBlockTexts) EXPECT_TRUE(TextTree::Parse(text)->ReadQuickly()) << text;
    // Just outside the block form: yaml-cpp reads these (and some fail).
    for (const char* text : {"a: b\n  continued\n", "a:\nb: 1\n", "a: \"two\n  lines\"\n", "a: [1, 2]\n",
                                    "a: x # c\n    # deeper comment\n", "a: 'single'\n", "a: \"\\n\"\n", "a:\tb\n",
                                    "a: 1\r\nb: 2\r\n", "\xEF\xBB\xBF" "a: 1\n", "- - x\n", "a: b: c\n", "a: 1\n---\nb: 2\n",
                                    "a:\n  - x\n b: 1\n", "a: \"x\"y\n", "a: -\n", "NULL: x\n",
                                    "- null: \"x\"\n"}) {
        std::shared_ptr<const TextTree> tree;
        try {
            tree = TextTree::Parse(text);
        } catch (const YAML::Exception&) {
            continue;
        }
        EXPECT_FALSE(tree->ReadQuickly()) << text;
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const YAML::Node node = YAML::Load(text);
        const auto tree = TextTree::Parse(text);
        const TextNode root = tree->Root();
        EXPECT_EQ(Describe(root), Describe(node)) << text;
        EXPECT_EQ(root.size(), node.size()) << text;
        EXPECT_EQ(root.IsMap(), node.IsMap()) << text;
        if (node.IsMap()) {
            for (const char* key : {"model", "a", "b", "list", "missing"}) {
                const YAML::Node v = node[key];
                EXPECT_EQ(bool(root[key]), bool(v)) << text << key;
                if (v) {
                    EXPECT_EQ(Describe(root[key]), Describe(v)) << text << key;
                }
            }
        }
    }
    // A key on something that is no map, and a missing node, answer like
    // nothing is there.
    const auto tree = TextTree::Parse("- a\n");
    EXPECT_FALSE(tree->Root()["a"]);
    EXPECT_FALSE(tree->Root()["a"]["b"]);
    EXPECT_TRUE(tree->Root()["a"].IsNull());
    EXPECT_EQ(tree->Root()["a"].Scalar(), "");
}

TEST(TextTree, FailsWhereTheNodeTreeFailsAtTheSamePlace) {
    const std::vector<std::string> bad = {
        "a: [1, 2\n", "a: {b: 1\n", "a: \"open\n", "- a\nb: c\n", "a: *nowhere\n", "a: b: c\n", "\t- x\n",
        "a:\n  - 1\n b: 2\n", "%YAML 9.9\n--- x\n", "x: &a\n  - *a\n  - [\n",
    };
    for (const std::string& text : bad) {
        std::string expected = "no error", seen = "no error";
        try {
            YAML::Load(text);
        } catch (const YAML::Exception& e) {
            expected = Place(e.mark) + " " + e.msg;
        }
        try {
            TextTree::Parse(text);
        } catch (const YAML::Exception& e) {
            seen = Place(e.mark) + " " + e.msg;
        }
        EXPECT_EQ(seen, expected) << text;
    }
}

// An anchor used inside itself makes a cycle; the tree keeps it as one node
// instead of copying, so walking it stays finite.
TEST(TextTree, AliasesShareTheirNode) {
    const auto tree = TextTree::Parse("x: &a\n  - 1\n  - *a\n");
    const TextNode x = tree->Root()["x"];
    ASSERT_TRUE(x.IsSequence());
    ASSERT_EQ(x.size(), 2u);
    auto it = x.begin();
    ++it;
    EXPECT_TRUE(it->IsSequence());
    EXPECT_EQ(it->Mark().line, x.Mark().line);
    EXPECT_EQ(it->size(), 2u);
}

} // namespace
