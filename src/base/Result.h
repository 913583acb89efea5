#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tolvane {

// Which step failed; the front ends choose their message by it.
enum class ErrorKind {
    Read,         // opening or reading a file
    Write,        // creating, writing or replacing a file
    TooLarge,     // an input beyond its size limit
    NotAFile,     // a FIFO, a device or a socket where a regular file is wanted
    Cipher,       // no key, or the cryptography library refused
    Unavailable,  // a library the step needs is not installed or cannot be loaded
    // The rules every output of ours keeps, told apart so the front ends can
    // say which one stopped a write.
    FolderBusy,    // another program held the folder's lock for the whole wait
    LockInTheWay,  // the folder's lock file is a folder (EISDIR), a FIFO (ENXIO) or another non-file
    ReservedName,  // the name of our lock file or of our temporaries
};

struct Error {
    ErrorKind kind = ErrorKind::Read;
    int code = 0;  // the errno value behind it (EFBIG for TooLarge); 0 when the system gave none

    // The system's text for `code` (UTF-8), or a short one of our own when there is no code.
    std::string Describe() const
    {
        // These say what stands in the way better than the errno behind them.
        switch (kind) {
        case ErrorKind::FolderBusy:
            return "another program is writing in this folder";
        case ErrorKind::LockInTheWay:
            return "the folder's lock file .tolvane.lock is not a regular file";
        case ErrorKind::ReservedName:
            return "the name is reserved for the program's own files";
        default:
            break;
        }
        if (code != 0)
            return std::strerror(code);
        switch (kind) {
        case ErrorKind::Read:
            return "cannot read";
        case ErrorKind::Write:
            return "cannot write";
        case ErrorKind::TooLarge:
            return "too large";
        case ErrorKind::NotAFile:
            return "not a regular file";
        case ErrorKind::Cipher:
            return "cipher failure";
        case ErrorKind::Unavailable:
            return "a library it needs cannot be loaded";
        case ErrorKind::FolderBusy:
        case ErrorKind::LockInTheWay:
        case ErrorKind::ReservedName:
            break;
        }
        return {};
    }
};

// A value or the Error that kept it from being made, in the manner of
// std::expected: true when it holds the value.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) { }
    Result(Error error) : m_state(std::move(error)) { }

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when it holds no value.
    const Error& error() const { return std::get<1>(m_state); }

    template <typename U> T value_or(U&& fallback) const&
    {
        return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    // As std::expected: equal to a value when it holds an equal one.
    template <typename U> friend bool operator==(const Result& result, const U& other)
    {
        return result.has_value() && result.value() == other;
    }

private:
    std::variant<T, Error> m_state;
};

// Success without a value, or the Error.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) { }

    bool has_value() const { return !m_error; }
    explicit operator bool() const { return has_value(); }
    // Only when it failed.
    const Error& error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

}  // namespace tolvane
