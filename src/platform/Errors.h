#pragma once
// The run-time errors of the program. Operations raise them and the general
// error box (or a caller that knows better) shows their text.
#include <stdexcept>
#include <string>

namespace platform {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside a list, or an item missing from a line.
class EListError : public Error {
public:
    using Error::Error;
};

// A text that is not a number of the required kind or range.
class EConvertError : public Error {
public:
    using Error::Error;
};

// "ファイル %s は開けません"
class EFOpenError : public Error {
public:
    explicit EFOpenError(const std::string& path) : Error("ファイル " + path + " は開けません"), path_(path) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// "ファイル %s を作成できません", with the system's reason on a second line when one is known.
class EFCreateError : public Error {
public:
    explicit EFCreateError(const std::string& path) : Error("ファイル " + path + " を作成できません"), path_(path) {}
    EFCreateError(const std::string& path, const std::string& reason)
        : Error("ファイル " + path + " を作成できません" + (reason.empty() ? "" : "\n" + reason)), path_(path)
    {
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A file larger than the program reads: refused before anything is read, the file left as it is.
class EFTooLargeError : public Error {
public:
    EFTooLargeError(const std::string& path, const std::string& limit)
        : Error("ファイル " + path + " は大きすぎるため読み込みません（上限 " + limit + "）。ファイルはそのままです。"),
          path_(path)
    {
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace platform
