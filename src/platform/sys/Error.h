#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace mirevo::sys {

// An error as the system reports it: a domain text, a code and a message.
struct Error {
  std::string domain;
  int code = 0;
  std::string message;

  friend bool operator==(const Error&, const Error&) = default;
};

// The value of an operation that can fail, or the error that stopped it.
template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT(google-explicit-constructor)
  Result(Error error) : state_(std::move(error)) {}        // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace mirevo::sys
