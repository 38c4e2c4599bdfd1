#include "platform/core/OwnedFd.h"

#include "tests/testkit/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using core::OwnedFd;

namespace {

bool isOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// A pipe's two ends, each owned.
struct Pipe {
    OwnedFd read, write;
    Pipe()
    {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        read.reset(fds[0]);
        write.reset(fds[1]);
    }
};

TEST(OwnedFdTest, MovedTheDescriptorGoesAlongAndIsClosedOnce)
{
    const int before = testkit::openDescriptorCount();
    int number;
    {
        Pipe pipe;
        number = pipe.read.fd();
        OwnedFd moved(std::move(pipe.read));
        EXPECT_FALSE(pipe.read.isOpen());
        EXPECT_EQ(moved.fd(), number);

        OwnedFd assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved.isOpen());
        EXPECT_EQ(assigned.fd(), number);

        // Assigned over, the descriptor held before is closed.
        const int writeEnd = pipe.write.fd();
        assigned = std::move(pipe.write);
        EXPECT_FALSE(isOpenDescriptor(number));
        EXPECT_EQ(assigned.fd(), writeEnd);
        OwnedFd& same = assigned;
        assigned = std::move(same);
        EXPECT_TRUE(isOpenDescriptor(writeEnd));
    }
    EXPECT_EQ(testkit::openDescriptorCount(), before);
}

TEST(OwnedFdTest, AReleasedDescriptorStaysOpen)
{
    int released;
    {
        Pipe pipe;
        released = pipe.read.release();
        EXPECT_FALSE(pipe.read.isOpen());
    }
    EXPECT_TRUE(isOpenDescriptor(released));
    EXPECT_EQ(::close(released), 0);
}

// Once closed, by close or reset, the number is never closed again, even
// when a later open has been given it.
TEST(OwnedFdTest, AClosedDescriptorIsNeverClosedAgain)
{
    for (const bool checked : {true, false}) {
        Pipe pipe;
        const int number = pipe.read.fd();
        if (checked) {
            EXPECT_EQ(pipe.read.close(), 0);
        } else {
            pipe.read.reset();
        }
        EXPECT_FALSE(pipe.read.isOpen());
        const int reused = ::dup(pipe.write.fd());  // the lowest free number: the one just closed
        ASSERT_EQ(reused, number);
        EXPECT_EQ(pipe.read.close(), 0);
        pipe.read.reset();
        pipe.read = OwnedFd();
        EXPECT_TRUE(isOpenDescriptor(reused)) << "checked " << checked;
        ::close(reused);
    }
}

// The checked close tells why it failed; the descriptor counts as closed
// afterwards, and the destructor does not try again.
TEST(OwnedFdTest, TheCheckedCloseReportsItsError)
{
    Pipe pipe;
    const int stale = pipe.write.fd();
    ASSERT_EQ(::close(pipe.write.release()), 0);  // closed behind the owner's back
    OwnedFd owner(stale);
    EXPECT_EQ(owner.close(), EBADF);
    EXPECT_FALSE(owner.isOpen());
    EXPECT_EQ(owner.close(), 0);
}

// A silent close on a failed path keeps the errno that path reports, also
// when the close itself fails (a successful close leaves errno alone anyway).
TEST(OwnedFdTest, TheSilentCloseKeepsErrno)
{
    Pipe pipe;
    const int stale = pipe.write.fd();
    ASSERT_EQ(::close(pipe.write.release()), 0);  // closed behind the owner's back: its close fails
    OwnedFd owner(stale);
    errno = ENOSPC;
    owner.reset();
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(owner.isOpen());
}

}  // namespace
