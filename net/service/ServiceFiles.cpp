/*
 * Wraps the POSIX calls for folders shared between processes: an exclusive lock, a bounded read
 * and a replacement by rename. ReadWhole and WriteWhole take no lock themselves, so a caller that
 * reads, changes and writes back has to hold a FolderLock throughout. Writers of one path also
 * share one temporary name and need the lock for that.
 */
#include "net/service/ServiceFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ServiceFiles {

FolderLock::FolderLock(const std::string& folder)
{
    m_nFd = ::open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_nFd < 0) return;
    int rc;
    // Blocks until the other holder lets go; a signal that interrupts the wait only starts it
    // again.
    do rc = ::flock(m_nFd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
}

FolderLock::~FolderLock()
{
    // Closing the descriptor releases the lock; the ".lock" file itself stays in the folder.
    if (m_nFd >= 0) ::close(m_nFd);
}

bool ReadWhole(const std::string& path, int64_t maxSize, std::vector<uint8_t>& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Tested before out is resized, so an oversized file causes no allocation and a refused one
    // leaves out untouched.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxSize;
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        out.resize(done);
    }
    ::close(fd);
    return ok;
}

bool WriteWhole(const std::string& path, const uint8_t* pData, size_t size)
{
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, pData + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Synced before the rename, so the final name does not come to point at data still unwritten.
    // Until the rename succeeds the old file stays as it was.
    const bool ok = done == size && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace ServiceFiles
