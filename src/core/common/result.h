#pragma once

#include <string>
#include <utility>

namespace tarnwick {

// Why a call failed: the text the user is shown, naming what failed and the reason.
struct Failure {
    std::string text;
};

// What a core call that can fail returns: its value, or the error text. A call returns
// `Failure{text}` or its value. A failed result holds an empty value (T's default), so
// that what a caller shows after a failure is nothing rather than undefined. An outcome
// with more than these two forms (a Find step's) keeps its own type.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : value_(), ok_(false), error_(std::move(failure.text)) {}

    bool ok() const { return ok_; }
    // The value when ok(), else T's default.
    T& value() & { return value_; }
    const T& value() const& { return value_; }
    T&& value() && { return std::move(value_); }
    // The error text when not ok(), else empty.
    const std::string& error() const { return error_; }

private:
    T value_;
    bool ok_ = true;
    std::string error_;
};

// A call that can fail and gives nothing back: Done{} or Failure{text}.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : ok_(false), error_(std::move(failure.text)) {}

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool ok_ = true;
    std::string error_;
};

using Done = Result<void>;

}  // namespace tarnwick
