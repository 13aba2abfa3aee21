// TRIE.CPP - a prefix tree for completing words.
//
// Every node stands for a prefix; its children extend the prefix by one
// letter.  Finding all words that start with "ca" means walking down two
// nodes and collecting everything below, however many words the tree
// holds.  std::map keeps the children in order, so completions come out
// sorted without a separate sort.
#include <map>
#include <memory>
#include <string>
#include <vector>

class Trie {
public:
    void insert(const std::string& word) {
        Node* node = &root_;
        for (char c : word) {
            std::unique_ptr<Node>& child = node->children[c];
            if (!child) child = std::make_unique<Node>();
            node = child.get();
        }
        node->is_word = true;
    }

    bool contains(const std::string& word) const {
        const Node* node = find(word);
        return node != nullptr && node->is_word;
    }

    // All stored words that begin with prefix, in alphabetical order.
    std::vector<std::string> complete(const std::string& prefix) const {
        std::vector<std::string> words;
        std::string word = prefix;
        if (const Node* node = find(prefix)) collect(*node, word, words);
        return words;
    }

private:
    struct Node {
        std::map<char, std::unique_ptr<Node>> children;
        bool is_word = false;
    };

    const Node* find(const std::string& prefix) const {
        const Node* node = &root_;
        for (char c : prefix) {
            auto it = node->children.find(c);
            if (it == node->children.end()) return nullptr;
            node = it->second.get();
        }
        return node;
    }

    // word holds the prefix of node; it is extended and shrunk in place
    // rather than copied at every level.
    static void collect(const Node& node, std::string& word, std::vector<std::string>& out) {
        if (node.is_word) out.push_back(word);
        for (const auto& [c, child] : node.children) {
            word.push_back(c);
            collect(*child, word, out);
            word.pop_back();
        }
    }

    Node root_;
};
