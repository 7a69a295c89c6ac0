#include "whole_file.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::base {

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// Closes the descriptor and removes the temporary file unless the rename
// took it.
class Temporary {
public:
    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }

    // A name no file has, in the target's folder: ".NAME.XXXXXXXX" made with
    // O_EXCL, which neither opens an existing file nor follows a link.
    int create(const std::filesystem::path& target) {
        static constexpr char Letters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device entropy;
        std::mt19937_64 random(entropy());
        std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
        const std::filesystem::path folder = target.parent_path();
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            // Cut so that a name at the longest the system takes still
            // leaves room for the dot and the letters.
            std::string name = "." + target.filename().native().substr(0, 200) + ".";
            for (int i = 0; i < 8; ++i)
                name += Letters[pick(random)];
            const std::filesystem::path candidate = folder / name;
            fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         0666);
            if (fd_ >= 0) {
                name_ = candidate.native();
                return 0;
            }
            error = errno;
        }
        return error;
    }

    int fd() const { return fd_; }

    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

    int renameTo(const std::filesystem::path& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0)
            return errno;
        name_.clear();
        return 0;
    }

private:
    int fd_ = -1;
    std::string name_;
};

// Every byte, through short writes and interruptions; the error of the one
// that fails.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Once the name is in place, the folder's entry is synced too, so that a
// crash just after the rename finds the new file; a folder that cannot be
// synced (some file systems refuse) changes nothing of the result.
void syncFolder(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A link names the file to be replaced: the link stays, and the file it
// leads to gets the bytes.
std::filesystem::path followed(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target;
}

int writeWhole(const std::filesystem::path& named, std::string_view bytes) {
    if (named.empty() || !named.has_filename())
        return ENOENT;
    const std::filesystem::path path = followed(named);
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return EISDIR;

    Temporary temporary;
    if (const int error = temporary.create(path))
        return error;
    if (replacing && S_ISREG(old.st_mode) && ::fchmod(temporary.fd(), old.st_mode & 0777) != 0)
        return errno;
    if (const int error = writeAll(temporary.fd(), bytes))
        return error;
    if (::fsync(temporary.fd()) != 0)
        return errno;
    if (const int error = temporary.close())
        return error;
    if (const int error = temporary.renameTo(path))
        return error;
    syncFolder(path);
    return 0;
}

} // namespace

std::string writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    // A device, a pipe or a socket is not replaced by a file of the name.
    struct stat old {};
    if (!path.empty() && ::stat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode) &&
        !S_ISDIR(old.st_mode))
        return "not a regular file";
    const int error = writeWhole(path, bytes);
    return error ? reason(error) : std::string();
}

std::string writeWholeFileNamed(const std::filesystem::path& path, std::string_view bytes) {
    std::string why = writeWholeFile(path, bytes);
    return why.empty() ? why : path.native() + ": " + why;
}

} // namespace tolvane::base
