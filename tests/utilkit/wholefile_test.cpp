/*
 * Exercises whole-file reading and atomic replacement on real files in a temporary folder that the
 * base fixture supplies. The write tests look at the target and at the folder's entries
 * afterwards: either the new content stands complete or the old content is untouched, with no
 * temporary file beside it. The read tests check the size cap on plain files and on pipes, whose
 * length is not known beforehand. Two tests change process-wide state, a resource limit and signal
 * handlers, and put the old values back at the end.
 */
#include "utilkit/wholefile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tempfolder.h"

namespace velmarik {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public TempFolderTest {
protected:
    // The stream is a temporary, so the file is flushed and closed before the function returns.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // Reads with a plain stream, independent of the code under test. A file that cannot be opened
    // gives an empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(WholeFileTest, ReplacesContentKeepingPermissionsAndLeavesNoTemporaryFile) {
    const fs::path file = dir / "diagram.xml";
    Write(file, "old content that is longer than the new one");
    // 0640 is neither the 0600 of a private temporary file nor the common default of 0644, so
    // finding it afterwards shows that the old mode was carried over.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(wholefile::WriteFileAtomically(file.string(), "new", error)) << error;
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::vector<std::string>{"diagram.xml"});
}

TEST_F(WholeFileTest, WritesThroughSymbolicLink) {
    const fs::path real = dir / "real.xml";
    const fs::path link = dir / "link.xml";
    Write(real, "old");
    fs::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(wholefile::WriteFileAtomically(link.string(), "new", error)) << error;
    // Renaming a new file onto the link's own name would replace the link and leave real.xml old.
    // The two checks together rule that out.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
}

// A write that fails half-way (here: the file size limit) leaves the old file as it was.
TEST_F(WholeFileTest, FailedWriteLeavesOldFileIntact) {
    const fs::path file = dir / "diagram.xml";
    Write(file, "the old diagram");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails instead and the error path can be tested.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process could not raise a lowered
    // hard limit again.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // 5000 bytes against a limit of 1000. The result is kept in a variable so that the limit is
    // restored before any check reports, as the test's own output may go to a file too.
    const bool ok = wholefile::WriteFileAtomically(file.string(), std::string(5000, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Read(file), "the old diagram");
    EXPECT_EQ(Entries(), std::vector<std::string>{"diagram.xml"});
}

// A file written piece by piece takes the pieces' place only at the commit; a writer given up
// before it leaves the old file and no temporary one.
TEST_F(WholeFileTest, PiecesReplaceTheFileOnlyWhenCommitted) {
    const fs::path file = dir / "diagram.xml";
    Write(file, "the old diagram");
    std::string error;
    {
        // The block ends without a Commit, so the writer's destructor has to remove the temporary
        // file.
        wholefile::AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(file.string(), error)) << error;
        ASSERT_TRUE(writer.Write("half of a new", error)) << error;
        EXPECT_EQ(Read(file), "the old diagram");
    }
    EXPECT_EQ(Read(file), "the old diagram");
    EXPECT_EQ(Entries(), std::vector<std::string>{"diagram.xml"});

    wholefile::AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(file.string(), error)) << error;
    // A second Open on an open writer is refused and must leave the first one usable, as the
    // pieces below still go through it.
    EXPECT_FALSE(writer.Open(file.string(), error));
    // The chain stops at the first piece that fails, so error belongs to that piece. An empty
    // piece counts as success.
    ASSERT_TRUE(writer.Write("the new ", error) && writer.Write("", error) && writer.Write("diagram", error)) << error;
    ASSERT_TRUE(writer.Commit(error)) << error;
    EXPECT_EQ(Read(file), "the new diagram");
    EXPECT_EQ(Entries(), std::vector<std::string>{"diagram.xml"});
    // Commit finishes the writer; a later piece is refused.
    EXPECT_FALSE(writer.Write("more", error));
}

TEST_F(WholeFileTest, RefusesFolderAndMissingFolder) {
    std::string error;
    EXPECT_FALSE(wholefile::WriteFileAtomically(dir.string(), "x", error));
    EXPECT_NE(error.find("folder"), std::string::npos);
    EXPECT_FALSE(wholefile::WriteFileAtomically((dir / "missing" / "d.xml").string(), "x", error));
    // Without the parent folder the call fails at its temporary file, which is what the message
    // must name.
    EXPECT_NE(error.find("temporary file"), std::string::npos);
    EXPECT_FALSE(wholefile::WriteFileAtomically("", "x", error));
}

TEST_F(WholeFileTest, ReadRefusesFilesOverTheCap) {
    const fs::path file = dir / "big.xml";
    Write(file, std::string(2048, 'a'));
    std::string bytes, error;
    EXPECT_FALSE(wholefile::ReadWholeFile(file.string(), bytes, error, 1024));
    EXPECT_NE(error.find("larger"), std::string::npos);
    // A refused file hands over nothing, not even the part below the cap.
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(wholefile::ReadWholeFile(file.string(), bytes, error, 4096)) << error;
    EXPECT_EQ(bytes.size(), 2048u);
    EXPECT_FALSE(wholefile::ReadWholeFile((dir / "none.xml").string(), bytes, error));
    EXPECT_FALSE(wholefile::ReadWholeFile(dir.string(), bytes, error));
}

// A file that reports no size (a pipe) is read to its end, in several reads, and refused once it
// runs past the cap.
TEST_F(WholeFileTest, ReadTakesPipesToTheirEnd) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer of the refused pipe is left with nobody reading.
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    std::string text;
    // Over 300000 bytes is more than a pipe normally buffers, so reader and writer must run side
    // by side. The numbered lines make a lost or repeated block visible.
    for (int i = 0; text.size() < 300000; ++i) text += std::to_string(i) + '\n';
    for (const std::size_t cap : {std::size_t{1} << 20, std::size_t{100000}}) {
        // Opening a pipe for writing blocks until someone opens it for reading, hence the separate
        // thread.
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
        std::string bytes, error;
        const bool ok = wholefile::ReadWholeFile(fifo.string(), bytes, error, cap);
        // Joined before the checks, because an ASSERT that left the function with the thread still
        // joinable would terminate the process.
        writer.join();
        if (cap > text.size()) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(bytes, text);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find("larger"), std::string::npos);
            EXPECT_TRUE(bytes.empty());
        }
    }
    std::signal(SIGPIPE, before);
}

}  // namespace
}  // namespace velmarik
