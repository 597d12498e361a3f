#pragma once

#include <QString>

#include <optional>
#include <utility>

// Why something a file, the disk or the user caused could not be done: plain Polish, ready
// to be shown. Converts to an Outcome of any type.
struct Failure {
    QString reason;
};

// The result of an operation that may be refused: a value, or the reason it is missing.
template <typename T> class Outcome {
public:
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Failure failure) : m_reason(std::move(failure.reason)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return &*m_value; }
    const T *operator->() const { return &*m_value; }
    // Empty when ok().
    const QString &reason() const { return m_reason; }

private:
    std::optional<T> m_value;
    QString m_reason;
};

// Done, or the reason it was not.
template <> class Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : m_failed(true), m_reason(std::move(failure.reason)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &reason() const { return m_reason; }

private:
    bool m_failed = false;
    QString m_reason;
};
