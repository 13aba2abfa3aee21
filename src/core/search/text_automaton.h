#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Many fixed texts looked for at once (Aho-Corasick over bytes). Internal to core/search.

namespace tarnwick::search_detail {

class TextAutomaton {
public:
    // The texts (none empty), compared exactly or with the 26 ASCII letters folded.
    TextAutomaton(const std::vector<std::string_view>& texts, bool matchCase);

    // The first position >= from where a text begins in `text` (whole, before its end);
    // text.size() when there is none. Reads each byte once at most.
    std::size_t FirstStart(std::string_view text, std::size_t from) const;

    // The occurrences that end in text[from, ...), in the order of their ends; `found`
    // (start, text index) returns true to stop. Texts that end at one place are given longest
    // first, equal ones by the lowest index only.
    template <class Found>
    void ForEach(std::string_view text, std::size_t from, Found found) const {
        std::int32_t state = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            state = Step(state, static_cast<unsigned char>(text[i]));
            for (std::int32_t out = nodes_[state].text >= 0 ? state : nodes_[state].outLink;
                 out > 0; out = nodes_[out].outLink)
                if (found(i + 1 - nodes_[out].depth, static_cast<std::size_t>(nodes_[out].text),
                          i + 1 - nodes_[state].depth))
                    return;
        }
    }

private:
    struct Node {
        std::int32_t fail = 0;
        std::int32_t outLink = 0;  // the next node on the fail chain that ends a text; 0: none
        std::int32_t text = -1;    // the lowest index of a text ending here
        std::uint32_t depth = 0;
        std::uint32_t longest = 0;  // the longest text that ends here, on the fail chain too
        std::uint32_t edges = 0;    // this node's edges: edges_[edges, edges + edgeCount)
        std::uint32_t edgeCount = 0;
    };
    std::int32_t Child(std::int32_t node, unsigned char byte) const;
    std::int32_t Step(std::int32_t node, unsigned char byte) const {
        const unsigned char c = fold_[byte];
        for (;;) {
            if (node == 0) return root_[c];
            if (const std::int32_t next = Child(node, c); next >= 0) return next;
            node = nodes_[node].fail;
        }
    }

    std::vector<Node> nodes_;                                    // nodes_[0] is the root
    std::vector<std::pair<unsigned char, std::int32_t>> edges_;  // sorted by byte per node
    std::int32_t root_[256];                                     // the root's step, 0: itself
    unsigned char fold_[256];
};

}  // namespace tarnwick::search_detail
