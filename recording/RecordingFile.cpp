#include "recording/RecordingFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace recording {

RecordingFile::~RecordingFile() {
    Close();
}

int RecordingFile::Open(const std::string& path) {
    Close();
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return errno;
    }
    descriptor_ = descriptor;
    written_ = 0;
    return 0;
}

int RecordingFile::Write(std::string_view bytes) {
    if (descriptor_ < 0) {
        return EBADF;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
        if (count > 0) {
            done += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A regular file that takes nothing without an error has no room left.
        const int error = count < 0 ? errno : ENOSPC;
        if (done > 0) {
            // Devices and pipes cannot be cut; their partial row stays, nothing else follows.
            if (::ftruncate(descriptor_, written_) == 0) {
                ::lseek(descriptor_, written_, SEEK_SET);
            }
        }
        return error;
    }
    written_ += static_cast<off_t>(done);
    return 0;
}

int RecordingFile::Close() {
    if (descriptor_ < 0) {
        return EBADF;
    }
    // Linux frees the descriptor even when close reports EINTR, so it is never retried.
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
}

std::string ErrorText(int error) {
    return std::system_category().message(error);
}

}  // namespace recording
