#pragma once
// An open POSIX file descriptor, closed on every path.
#include <unistd.h>

namespace zef {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor() {
        if (mFd >= 0) ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return mFd; }
    bool IsOpen() const { return mFd >= 0; }
    // Closing reports write-back errors, so it is checked where the data matters.
    int Close() {
        const int result = ::close(mFd);
        mFd = -1;
        return result;
    }

  private:
    int mFd;
};

}  // namespace zef
