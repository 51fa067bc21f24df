/*
 * Saves a block of bytes by filling a temporary file beside the target and renaming it into place.
 * The order is fixed: write, copy the permissions, sync, close, rename, then sync the folder. The
 * first step that fails stores its error number and the later steps are skipped, except that the
 * descriptor is still closed and the temporary file removed. The fault argument makes the write or
 * the rename report failure at a chosen point.
 */
#include "core/platform/AtomicFileWrite.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::String describeError (int error)
    {
        return juce::String (std::error_code (error, std::generic_category()).message());
    }

    juce::Result failure (const juce::File& target, int error)
    {
        return juce::Result::fail ("\"" + target.getFileName() + "\" could not be saved: " + describeError (error) + ".");
    }

    // Unique within the process by the counter and across processes by the pid; O_EXCL settles the rest.
    juce::File makeTemporaryName (const juce::File& target, int attempt)
    {
        static std::atomic<std::uint32_t> counter { 0 };
        const auto suffix = juce::String::toHexString ((juce::int64) ::getpid()) + "-"
                          + juce::String::toHexString ((int) counter.fetch_add (1)) + "-"
                          + juce::String::toHexString (attempt);
        // A sibling of the target lies in the same folder, which the rename relies on: rename
        // cannot move a file to another file system.
        return target.getSiblingFile ("." + target.getFileName() + "." + suffix + ".tmp");
    }

    bool writeAll (int fd, const std::uint8_t* data, std::size_t size, const AtomicWriteFault* fault, int& error)
    {
        std::size_t limit = size;
        // With size 100, failAfterBytes 40 writes 40 bytes and then fails, 100 writes them all and
        // still fails, and 101 injects nothing.
        const bool injected = fault != nullptr && fault->failAfterBytes >= 0 && (std::uint64_t) fault->failAfterBytes <= size;
        if (injected)
            limit = (std::size_t) fault->failAfterBytes;

        std::size_t done = 0;
        while (done < limit)
        {
            const auto n = ::write (fd, data + done, limit - done);
            if (n < 0)
            {
                // A signal that arrives before any byte was written is no failure; the same range
                // is tried again.
                if (errno == EINTR)
                    continue;
                error = errno;
                return false;
            }
            // write may take fewer bytes than asked, so the loop continues from the count it
            // returned.
            done += (std::size_t) n;
        }

        if (injected)
        {
            error = ENOSPC;
            return false;
        }

        return true;
    }
}

juce::Result replaceFileAtomically (const juce::File& target, const void* data, std::size_t size,
                                   const AtomicWriteFault* fault)
{
    const auto folder = target.getParentDirectory();

    if (target.getFileName().isEmpty() || ! folder.isDirectory())
        return juce::Result::fail ("The folder \"" + folder.getFullPathName() + "\" does not exist.");

    if (target.isDirectory())
        return juce::Result::fail ("\"" + target.getFullPathName() + "\" is a folder.");

    const auto targetPath = target.getFullPathName();

    struct stat existing {};
    // Read before the rename, while the old file's mode can still be had. A failed stat is treated
    // as a new file.
    const bool replacing = ::stat (targetPath.toRawUTF8(), &existing) == 0;

    juce::File temporary;
    int fd = -1;

    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporary = makeTemporaryName (target, attempt);
        // 0666 leaves the umask to give a new file the usual permissions.
        fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another attempt; other errors would meet the next
        // name too.
        if (fd < 0 && errno != EEXIST)
            return failure (target, errno);
    }

    if (fd < 0)
        return failure (target, EEXIST);

    int error = 0;
    bool ok = writeAll (fd, static_cast<const std::uint8_t*> (data), size, fault, error);

    // The umask may have removed bits when the file was created, so the old mode is set
    // explicitly, for example 0664 under a umask of 022.
    if (ok && replacing && ::fchmod (fd, existing.st_mode & 07777) != 0)
        ok = false, error = errno;

    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file with missing contents.
    if (ok && ::fsync (fd) != 0)
        ok = false, error = errno;

    // Closed on failure as well, but a close error counts only when no earlier step has failed.
    if (::close (fd) != 0 && ok)
        ok = false, error = errno;

    if (ok && fault != nullptr && fault->failAtRename)
        ok = false, error = EIO;

    if (ok && ::rename (temporary.getFullPathName().toRawUTF8(), targetPath.toRawUTF8()) != 0)
        ok = false, error = errno;

    if (! ok)
    {
        ::unlink (temporary.getFullPathName().toRawUTF8());
        // The number was copied when the step failed, so the unlink above cannot change the reason
        // reported.
        return failure (target, error);
    }

    // The rename itself reaches the disk with the folder's entry.
    const int folderFd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced by now, so failing to open or sync the folder does not turn
    // the result into a failure.
    if (folderFd >= 0)
    {
        ::fsync (folderFd);
        ::close (folderFd);
    }

    return juce::Result::ok();
}
