#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <yaml-cpp/mark.h>

// A YAML document read into a compact tree that keeps every node's place in
// the text: scalars, sequences and maps (pairs in their order, repeated keys
// kept), nulls, and aliases resolved to their anchored node without copying
// it. Reading goes through yaml-cpp's event parser, which is several times
// faster than building YAML::Node trees; TextNode answers the few questions
// the text import asks, with the same names YAML::Node uses.
class TextTree;

class TextNode {
public:
    TextNode() = default;

    // False for the node a missing key or an empty document gives.
    explicit operator bool() const { return tree != nullptr; }
    bool IsNull() const;
    bool IsScalar() const;
    bool IsSequence() const;
    bool IsMap() const;
    // Where the node starts (null for a missing node).
    YAML::Mark Mark() const;
    // A scalar's text ("" for anything else).
    const std::string& Scalar() const;
    // Items of a sequence, pairs of a map.
    size_t size() const;
    // A map's value under the first scalar key equal to `key`; a missing node
    // when there is none.
    TextNode operator[](std::string_view key) const;

    // Iteration: a sequence gives its items, a map its pairs (`first`, `second`).
    struct Entry;
    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

private:
    friend class TextTree;
    TextNode(const TextTree* tree, uint32_t index);

    const TextTree* tree = nullptr;
    uint32_t index = 0;
};

struct TextNode::Entry : TextNode {
    TextNode first, second;
};

class TextNode::const_iterator {
public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = const Entry&;
    using pointer = const Entry*;
    using iterator_category = std::forward_iterator_tag;

    const Entry& operator*() const { return entry; }
    const Entry* operator->() const { return &entry; }
    const_iterator& operator++() {
        position += pairs ? 2 : 1;
        Load();
        return *this;
    }
    bool operator==(const const_iterator& other) const { return position == other.position; }
    bool operator!=(const const_iterator& other) const { return position != other.position; }

private:
    friend class TextNode;
    const_iterator(const TextTree* tree, uint32_t position, uint32_t end, bool pairs)
        : tree(tree), position(position), end(end), pairs(pairs) {
        Load();
    }
    void Load();

    const TextTree* tree = nullptr;
    uint32_t position = 0, end = 0;
    bool pairs = false;
    Entry entry;
};

class TextTree {
public:
    // The most nodes a tree holds: a full 832 KiB codeplug's text has well
    // under a million. Reading stops with an error beyond it.
    static constexpr size_t kMaxNodes = 3000000;
    // Reads the first document of `text`; throws YAML::Exception (with its
    // mark) for text that is not YAML or holds more than kMaxNodes nodes.
    static std::shared_ptr<const TextTree> Parse(const std::string& text);
    TextNode Root() const;
    // Whether the text was in the block form the export writes, which is read
    // without yaml-cpp's scanner (the same tree either way).
    bool ReadQuickly() const { return quick; }

private:
    friend class TextNode;
    friend class TextNode::const_iterator;
    friend class TextTreeBuilder;
    enum class Kind : uint8_t { Null, Scalar, Sequence, Map, Alias };
    struct Node {
        Kind kind = Kind::Null;
        YAML::Mark mark;
        uint32_t first = 0;   // Scalar: index into scalars; collections: into children; Alias: the node
        uint32_t count = 0;   // collections: children (a map's keys and values alternate)
    };
    // Follows an alias to its node.
    uint32_t Resolve(uint32_t index) const;

    std::vector<Node> nodes;
    std::vector<uint32_t> children;
    std::vector<std::string> scalars;
    bool empty = true;
    bool quick = false;
};
