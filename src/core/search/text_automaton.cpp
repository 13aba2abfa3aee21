/*
 * Builds an Aho-Corasick automaton over bytes and scans a text with it for the earliest place
 * where a wanted text begins. The constructor grows a trie, packs its edges into one sorted array,
 * then links the nodes breadth first; the order matters, as linking already steps through the
 * packed edges and the root table. After that the scans only read these tables, carrying their
 * state in a local variable.
 */
#include "core/search/text_automaton.h"

#include <algorithm>
#include <utility>

#include "core/common/char_class.h"

namespace tarnwick::search_detail {

TextAutomaton::TextAutomaton(const std::vector<std::string_view>& texts, bool matchCase) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        fold_[b] = matchCase ? byte : FoldCase(byte);
    }
    // The trie of the texts, each node's edges apart while it grows.
    std::vector<std::vector<std::pair<unsigned char, std::int32_t>>> children(1);
    nodes_.emplace_back();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        std::int32_t node = 0;
        for (const char c : texts[k]) {
            const unsigned char byte = fold_[static_cast<unsigned char>(c)];
            auto& edges = children[static_cast<std::size_t>(node)];
            const auto edge = std::find_if(edges.begin(), edges.end(),
                                           [byte](const auto& e) { return e.first == byte; });
            if (edge != edges.end()) {
                node = edge->second;
                continue;
            }
            const auto next = static_cast<std::int32_t>(nodes_.size());
            edges.emplace_back(byte, next);
            Node child;
            child.depth = nodes_[static_cast<std::size_t>(node)].depth + 1;
            // May move the nodes, so they are referred to by index and no Node reference is held
            // across this.
            nodes_.push_back(child);
            children.emplace_back();
            node = next;
        }
        Node& end = nodes_[static_cast<std::size_t>(node)];
        // Of equal texts the first keeps the node, so the lowest index is reported.
        if (end.text < 0) end.text = static_cast<std::int32_t>(k);
    }
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        auto& edges = children[n];
        // Child searches these edges by halves, which needs them in byte order.
        std::sort(edges.begin(), edges.end());
        nodes_[n].edges = static_cast<std::uint32_t>(edges_.size());
        nodes_[n].edgeCount = static_cast<std::uint32_t>(edges.size());
        edges_.insert(edges_.end(), edges.begin(), edges.end());
        std::vector<std::pair<unsigned char, std::int32_t>>().swap(edges);
    }
    std::fill(std::begin(root_), std::end(root_), 0);
    const Node& root = nodes_[0];
    for (std::uint32_t e = root.edges; e < root.edges + root.edgeCount; ++e)
        root_[edges_[e].first] = edges_[e].second;
    // Fail links breadth first: a node's fail is a shallower node, already linked.
    std::vector<std::int32_t> order{0};
    for (std::size_t at = 0; at < order.size(); ++at) {
        const std::int32_t u = order[at];
        const Node parent = nodes_[static_cast<std::size_t>(u)];
        for (std::uint32_t e = parent.edges; e < parent.edges + parent.edgeCount; ++e) {
            const auto [byte, v] = edges_[e];
            Node& child = nodes_[static_cast<std::size_t>(v)];
            // From the root, Step would return the child itself, and a node failing to itself
            // would make Step loop forever.
            child.fail = u == 0 ? 0 : Step(parent.fail, byte);
            const Node& fail = nodes_[static_cast<std::size_t>(child.fail)];
            // A text ending at the node itself spans its full depth, longer than whatever its
            // shallower fail node can offer.
            child.longest = child.text >= 0 ? child.depth : fail.longest;
            child.outLink = fail.text >= 0 ? child.fail : fail.outLink;
            order.push_back(v);
        }
    }
}

// Expects a byte already folded, as Step passes it; -1 means no such edge.
std::int32_t TextAutomaton::Child(std::int32_t node, unsigned char byte) const {
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    const auto begin = edges_.begin() + n.edges;
    const auto end = begin + n.edgeCount;
    const auto edge = std::lower_bound(begin, end, byte,
                                       [](const auto& e, unsigned char b) { return e.first < b; });
    return edge != end && edge->first == byte ? edge->second : -1;
}

std::size_t TextAutomaton::FirstStart(std::string_view text, std::size_t from) const {
    const std::size_t n = text.size();
    std::size_t best = n;
    std::int32_t state = 0;
    for (std::size_t i = from; i < n; ++i) {
        state = Step(state, static_cast<unsigned char>(text[i]));
        const Node& node = nodes_[static_cast<std::size_t>(state)];
        // The first match to end need not start first: with "abcd" and "bc" in "abcd", "bc" sets
        // best to 1 at i = 2, but depth 3 keeps the scan going and "abcd" lowers it to 0.
        if (node.longest > 0) best = std::min(best, i + 1 - node.longest);
        // Whatever ends later begins at i + 1 - depth or after.
        if (best < n && best + node.depth <= i + 1) break;
    }
    return best;
}

}  // namespace tarnwick::search_detail
