#pragma once
// The file a recording goes to, written with plain POSIX calls so each row reaches the
// kernel in full the moment it is complete: a process killed at any point (SIGKILL, a
// crash) leaves every row it finished. Nothing is synced to the disk per row, which would
// stall the GUI thread the recorder runs on; a power cut may lose what the system still
// holds in its cache.
//
// Errors are errno values (0 for success); ErrorText gives the system's text for one.

#include <sys/types.h>
#include <string>
#include <string_view>

namespace recording {

class RecordingFile {
  public:
    RecordingFile() = default;
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Creates the file or empties an existing one (mode 0644 before the umask).
    int Open(const std::string& path);
    // Writes all of bytes, retrying interrupted and partial writes. When it fails part way,
    // the file is cut back to the end of the last whole write, where the file system allows,
    // so a reader never sees half a row.
    int Write(std::string_view bytes);
    // Closes the file; a later Write or Close returns EBADF.
    int Close();
    bool IsOpen() const { return descriptor_ >= 0; }

  private:
    int descriptor_ = -1;
    off_t written_ = 0;  // the end of the last whole write
};

// The system's text for an errno value, e.g. "No space left on device".
std::string ErrorText(int error);

}  // namespace recording
