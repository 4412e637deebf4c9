// The input and output of a command through their file descriptors, so
// that a failed read is an error rather than the end of the text, and a
// failed write (a full disk, a closed pipe) is seen and reported.
#pragma once

#include <cstdint>
#include <functional>
#include <streambuf>
#include <string>

namespace pimconv {

// A file or standard input ("-") as a stream buffer.
class InputFile : public std::streambuf {
public:
    InputFile() = default;
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // false with "NAME: is a directory" or "NAME: cannot read (reason)".
    bool Open(const std::string& path, std::string& error);
    // Reads through a function instead of a file (a text in memory, a front
    // end's own stream): read(buffer, size) gives the bytes it put there, 0
    // at the end, -1 with errno set when reading failed. A regular input
    // ends: a line past the limit is skipped to its end, not the reading
    // stopped. Cannot rewind.
    using ReadFunction = std::function<long(char* buffer, size_t size)>;
    void Open(const std::string& name, ReadFunction read, bool regular);
    // After a failed Open: the reason (an errno), 0 for a directory.
    int OpenErrno() const { return m_openErrno; }
    // "<stdin>" or the path, for messages.
    const std::string& Name() const { return m_name; }
    // A read failed (not the end of the input); the message names the file.
    bool Failed() const { return m_errno != 0; }
    int ReadErrno() const { return m_errno; }
    std::string ErrorLine() const;
    // Back to the start of a regular file; false for a pipe or a terminal.
    bool Rewind();
    bool IsRegular() const { return m_regular; }
    // The first byte that is not blank, without reading past it; -1 when
    // the first block read holds none.
    int FirstNonBlank();

protected:
    int_type underflow() override;

private:
    int m_fd = -1;
    bool m_own = false;
    bool m_regular = false;
    int m_errno = 0;
    int m_openErrno = 0;
    std::string m_name;
    ReadFunction m_read;
    char m_buffer[1 << 16];
};

// Standard output as a stream buffer that remembers the first failed write.
class OutputFile : public std::streambuf {
public:
    explicit OutputFile(int fd) : m_fd(fd) { setp(m_buffer, m_buffer + sizeof m_buffer); }
    ~OutputFile() override { sync(); }
    bool Failed() const { return m_errno != 0; }
    int ReadErrno() const { return m_errno; }
    // "<stdout>: cannot write (reason)".
    std::string ErrorLine() const;

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    bool Drain();
    bool WriteAll(const char* data, size_t size);

    int m_fd;
    int m_errno = 0;
    char m_buffer[1 << 16];
};

// The largest configuration, profile or DevInf file read (64 MB).
constexpr std::uint64_t kMaxSettingsFileBytes = std::uint64_t(64) << 20;

// Why a whole file was not read: what failed, its reason, and the line
// that says so.
struct FileReadError {
    enum class Cause { None, Open, Directory, Read, TooLarge };
    Cause cause = Cause::None;
    int errnum = 0;    // the reason of Open and Read
    std::string line;  // "FILE: cannot read (reason)", "FILE: is a directory", "FILE: larger than 64 MB, not read"
};

// Reads a whole settings file (configuration, profile, DevInf) of at most
// kMaxSettingsFileBytes, "-" for standard input. Every loader reads its
// file here; one that words a failed open its own way reads the cause.
bool ReadSettingsFile(const std::string& path, std::string& contents, FileReadError& error);
// The same with the error as its line.
bool ReadSettingsFile(const std::string& path, std::string& contents, std::string& error);

}  // namespace pimconv
