/*
 * Feeds and drains 64 KB stream buffers straight through POSIX descriptors, so that a failed read
 * or write keeps its errno instead of looking like the end of the data. Reading starts with an
 * Open, which leaves the buffer empty; the first character asked for then makes underflow fetch a
 * block. Output gathers in its buffer until that is full or synced. Both directions retry a call
 * interrupted by a signal and stop for good at the first real error, so callers check Failed()
 * once the stream ends.
 */
#include "pimconv/InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pimconv {

InputFile::~InputFile() {
    if (m_own && m_fd >= 0) ::close(m_fd);
}

bool InputFile::Open(const std::string& path, std::string& error) {
    m_name = path == "-" ? "<stdin>" : path;
    if (path == "-") {
        m_fd = 0;
    } else {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        m_own = m_fd >= 0;
    }
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        m_openErrno = errno;
        error = m_name + ": cannot read (" + std::strerror(m_openErrno) + ")";
        return false;
    }
    // Opening a directory read-only succeeds, so it is caught here; m_openErrno stays 0, by which
    // ReadSettingsFile tells this case from a failed open.
    if (S_ISDIR(st.st_mode)) {
        error = m_name + ": is a directory";
        return false;
    }
    m_regular = S_ISREG(st.st_mode);
    setg(m_buffer, m_buffer, m_buffer);
    return true;
}

void InputFile::Open(const std::string& name, ReadFunction read, bool regular) {
    m_name = name;
    m_read = std::move(read);
    m_regular = regular;
    setg(m_buffer, m_buffer, m_buffer);
}

std::string InputFile::ErrorLine() const { return m_name + ": cannot read (" + std::strerror(m_errno) + ")"; }

bool InputFile::Rewind() {
    // The buffer may hold bytes from further on, so it is emptied once the descriptor is back at
    // 0.
    if (m_read || !m_regular || m_errno || ::lseek(m_fd, 0, SEEK_SET) != 0) return false;
    setg(m_buffer, m_buffer, m_buffer);
    return true;
}

int InputFile::FirstNonBlank() {
    // sgetc fills an empty buffer but consumes nothing, so the reader still gets the blanks
    // skipped here.
    if (traits_type::eq_int_type(sgetc(), traits_type::eof())) return -1;
    for (const char* p = gptr(); p < egptr(); ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return static_cast<unsigned char>(*p);
    return -1;
}

InputFile::int_type InputFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if ((m_fd < 0 && !m_read) || m_errno) return traits_type::eof();
    for (;;) {
        const ssize_t n = m_read ? m_read(m_buffer, sizeof m_buffer) : ::read(m_fd, m_buffer, sizeof m_buffer);
        if (n > 0) {
            setg(m_buffer, m_buffer, m_buffer + n);
            return traits_type::to_int_type(*gptr());
        }
        if (n == 0) return traits_type::eof();
        if (errno == EINTR) continue;
        m_errno = errno;
        return traits_type::eof();
    }
}

std::string OutputFile::ErrorLine() const {
    return std::string("<stdout>: cannot write (") + std::strerror(m_errno) + ")";
}

bool OutputFile::WriteAll(const char* data, size_t size) {
    // A write may take only part: if 4096 of 65536 bytes go out, the loop goes on with the other
    // 61440.
    while (size > 0 && !m_errno) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_errno = errno;
            break;
        }
        data += n;
        size -= size_t(n);
    }
    return !m_errno;
}

bool OutputFile::Drain() {
    const bool ok = WriteAll(pbase(), size_t(pptr() - pbase()));
    // The buffer is emptied even after a failure; overflow relies on this room for its character.
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return ok;
}

OutputFile::int_type OutputFile::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputFile::xsputn(const char* s, std::streamsize n) {
    // Text that would fill the buffer goes out directly, after the buffered bytes to keep the
    // order: with 65536 free, 65535 bytes are copied, 65536 written.
    if (n < epptr() - pptr()) {
        std::memcpy(pptr(), s, size_t(n));
        pbump(int(n));
        return n;
    }
    if (!Drain() || !WriteAll(s, size_t(n))) return 0;
    return n;
}

int OutputFile::sync() { return Drain() ? 0 : -1; }

bool ReadSettingsFile(const std::string& path, std::string& contents, FileReadError& error) {
    error = FileReadError();
    contents.clear();
    InputFile file;
    if (!file.Open(path, error.line)) {
        error.errnum = file.OpenErrno();
        error.cause = error.errnum ? FileReadError::Cause::Open : FileReadError::Cause::Directory;
        return false;
    }
    char chunk[1 << 16];
    for (;;) {
        const std::streamsize n = file.sgetn(chunk, sizeof chunk);
        if (n <= 0) break;
        // Tested before appending, so contents never passes the limit; exactly 67108864 bytes are
        // still accepted.
        if (contents.size() + size_t(n) > kMaxSettingsFileBytes) {
            error.cause = FileReadError::Cause::TooLarge;
            error.line = path + ": larger than " + std::to_string(kMaxSettingsFileBytes >> 20) + " MB, not read";
            contents.clear();
            return false;
        }
        contents.append(chunk, size_t(n));
    }
    // sgetn comes up short at the end and on an error alike; only this tells them apart.
    if (file.Failed()) {
        error.cause = FileReadError::Cause::Read;
        error.errnum = file.ReadErrno();
        error.line = file.ErrorLine();
        return false;
    }
    return true;
}

bool ReadSettingsFile(const std::string& path, std::string& contents, std::string& error) {
    FileReadError why;
    if (ReadSettingsFile(path, contents, why)) return true;
    error = why.line;
    return false;
}

}  // namespace pimconv
