// STACK.CPP - a small growable stack template.
//
// std::stack would do in real code; this one shows what such a container
// has to get right: growth by doubling (so pushes cost O(1) on average),
// moving only the elements in use, and leaving the stack as it was when
// the larger array cannot be allocated.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

template <typename T>
class Stack {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    void push(T value) {
        if (size_ == capacity_) grow();
        items_[size_++] = std::move(value);
    }

    T pop() {
        if (size_ == 0) throw std::out_of_range("pop from an empty stack");
        return std::move(items_[--size_]);
    }

    const T& top() const {
        if (size_ == 0) throw std::out_of_range("top of an empty stack");
        return items_[size_ - 1];
    }

private:
    void grow() {
        const std::size_t capacity = capacity_ == 0 ? 8 : capacity_ * 2;
        // Build the larger array completely before giving up the old one.
        std::unique_ptr<T[]> items(new T[capacity]);
        for (std::size_t i = 0; i < size_; ++i) items[i] = std::move(items_[i]);
        items_ = std::move(items);
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> items_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Checks that brackets in a text are balanced, the stack's textbook use.
bool brackets_balanced(const char* text) {
    Stack<char> open;
    for (; *text != '\0'; ++text) {
        switch (*text) {
            case '(': open.push(')'); break;
            case '[': open.push(']'); break;
            case '{': open.push('}'); break;
            case ')':
            case ']':
            case '}':
                if (open.empty() || open.pop() != *text) return false;
                break;
            default: break;
        }
    }
    return open.empty();
}
