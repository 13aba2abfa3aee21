#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tarnwick {

// Why a call failed: the text the user is shown, naming what failed and the reason.
struct Failure {
    std::string text;
};

// What a core call that can fail returns: its value, or the error text. A call returns
// `Failure{text}` or its value; the caller asks ok() before value(). An outcome with more
// than these two forms (a Find step's) keeps its own type.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.text)) {}

    bool ok() const { return value_.has_value(); }
    // The value; only when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    // The error text when not ok(), else empty.
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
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
