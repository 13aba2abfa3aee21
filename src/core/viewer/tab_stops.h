#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// Tab stops as editors and pagers draw them: a tab moves on to the next multiple of the tab
// width, every other unit of text takes one column. Only what is drawn is expanded; the text as
// stored (copied, searched, read aloud) keeps its tabs.

inline constexpr int kDefaultTabWidth = 8;

// The column after a tab that starts at `column` (a width below 2 makes a tab one column).
constexpr long long NextTabStop(long long column, int tabWidth) {
    return tabWidth < 2 ? column + 1 : (column / tabWidth + 1) * tabWidth;
}

// The column after `text` drawn from `column` on. Unit is char for bytes shown one a column,
// char16_t for decoded text.
template <typename Unit>
constexpr long long ColumnAfter(std::basic_string_view<Unit> text, int tabWidth,
                                long long column = 0) {
    for (const Unit unit : text)
        column = unit == Unit('\t') ? NextTabStop(column, tabWidth) : column + 1;
    return column;
}

// `text` drawn from `column` on, each tab replaced by the blanks up to its stop. With
// `columns`, also the column (counted from `column`) at which each unit starts, and one more
// entry for the end.
template <typename Unit>
std::basic_string<Unit> ExpandTabs(std::basic_string_view<Unit> text, int tabWidth,
                                   long long column = 0,
                                   std::vector<long long>* columns = nullptr) {
    std::basic_string<Unit> expanded;
    expanded.reserve(text.size());
    if (columns) columns->clear();
    const long long start = column;
    for (const Unit unit : text) {
        if (columns) columns->push_back(column - start);
        if (unit != Unit('\t')) {
            expanded.push_back(unit);
            ++column;
            continue;
        }
        const long long stop = NextTabStop(column, tabWidth);
        expanded.append(static_cast<std::size_t>(stop - column), Unit(' '));
        column = stop;
    }
    if (columns) columns->push_back(column - start);
    return expanded;
}

}  // namespace tarnwick
