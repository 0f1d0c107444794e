// Error classes shared by the whole client. Every error is an exception that
// carries one message text; an error that no handler catches ends up in the
// default error report that the shell shows.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace morvik {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// A text that is no number: "'%s' is not a valid integer value".
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A stream that delivers or stores fewer bytes than asked for.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// A read of a record that ends too early ("Stream read error").
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A file that cannot be created, opened, read or written.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// "'<value>' is not a valid integer value"
std::string InvalidIntegerMessage(std::string_view value);

// Reads a decimal whole number (optional sign, digits, nothing else) that fits
// in 32 bits; anything else raises EConvertError with InvalidIntegerMessage.
int StrToInt(std::string_view text);

// The text of the default error report: the message, followed by a full stop
// when its last byte sorts after '.'.
std::string ErrorReportText(std::string_view message);

// Runs one event handler as the event loop does: an error that leaves it goes
// to report (the shell's default error report) with its message, and the
// program goes on with the next event. Returns whether the handler finished.
bool RunReportingErrors(const std::function<void()>& handler,
                        const std::function<void(std::string_view message)>& report);

}  // namespace morvik
