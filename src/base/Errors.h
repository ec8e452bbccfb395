#pragma once
// The error kinds the window's error handler tells apart. The handler asks for exact kinds
// (IsExactly), so a kind derived from another does not count as that other kind.

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace scholing {

// The plain general error: raised with a bare message, as the validation rules do.
// Every other kind derives from it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Text that does not convert to a number or a date.
class ConversionError : public Error {
public:
    using Error::Error;
};

// An edit whose text does not fit its input mask.
class InputMaskError : public Error {
public:
    using Error::Error;
};

// Raised by the record sets and the engine: illegal state, refused write, bad file or layout.
class DatabaseError : public Error {
public:
    using Error::Error;
};

// The engine could not read or write the file: a full disk, a lock held elsewhere, a file that
// may not be written or is damaged. The input that was being stored is not at fault.
class StorageError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// A whole-number result outside the 64-bit range, or money outside the Currency range.
class IntegerOverflowError : public Error {
public:
    using Error::Error;
};

// Stops the current command without a message; the dispatcher swallows it.
class SilentAbort : public Error {
public:
    SilentAbort() : Error("Operation aborted") {}
};

template <class Kind>
bool IsExactly(const std::exception& error)
{
    return typeid(error) == typeid(Kind);
}

}  // namespace scholing
