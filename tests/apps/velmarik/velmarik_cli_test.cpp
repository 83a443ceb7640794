// Runs the editor program from the command line: the help and the version with no display and no
// platform chosen, the headless export with its outputs and exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/programrun.h"

namespace {

namespace fs = std::filesystem;
using namespace velmarik::testing;

// Each test starts the editor as a child process and judges it by its exit code, its stdout and
// stderr, and the files it leaves in the fixture's scratch folder. The tests hand one argument
// string to Velmarik(), which puts the stripped environment and the program's path before it and
// gives back an Outcome. Path() names the files in the scratch folder, and kExample is the bundled
// diagram that the exports read. The cases go from plain answers through real exports to the exit
// codes of refused runs.
const char* kExample = VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml";

class VelmarikCliTest : public ScratchFolderTest {
protected:
    VelmarikCliTest() : ScratchFolderTest("velmarik_cli_test_") {}

    // As a packager's script runs it: no display, no platform chosen.
    Outcome Velmarik(const std::string& args) {
        // The variables are unset for the child alone, so a desktop session around the test run
        // cannot lend it a display. args is appended as it stands: callers put their own single
        // quotes around paths.
        return Run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") + VELMARIK_EDITOR + "' " + args);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

TEST_F(VelmarikCliTest, VersionAndHelpAnswerWithoutADisplay) {
    const Outcome version = Velmarik("--version");
    EXPECT_EQ(version.code, 0) << version.err;
    // Adjacent literals are joined at compile time, so VELMARIK_VERSION has to be defined as a
    // quoted string.
    EXPECT_NE(version.out.find("velmarik " VELMARIK_VERSION), std::string::npos) << version.out;
    for (const char* help : {"--help", "-h"}) {
        const Outcome r = Velmarik(help);
        EXPECT_EQ(r.code, 0) << r.err;
        for (const char* option : {"--export", "--range", "--version", "FILE"})
            EXPECT_NE(r.out.find(option), std::string::npos) << help << " lacks " << option;
    }
}

TEST_F(VelmarikCliTest, ExportWritesEachFormatWithoutAWindow) {
    for (const char* name : {"d.pdf", "d.svg", "d.png"}) {
        const Outcome r = Velmarik("--export '" + Path(name) + "' '" + kExample + "' --range 6-10");
        EXPECT_EQ(r.code, 0) << name << ": " << r.err;
        EXPECT_GT(fs::file_size(Path(name)), 1000u) << name;
    }
    // rfind with position 0 can match only at the start, so 0 means the file begins with the PDF
    // signature. SVG is searched anywhere, since an XML declaration may precede the root element.
    EXPECT_EQ(Slurp(Path("d.pdf")).rfind("%PDF-", 0), 0u);
    EXPECT_NE(Slurp(Path("d.svg")).find("<svg"), std::string::npos);
    // The PNG header holds the size asked for.
    const Outcome sized = Velmarik("--export '" + Path("s.png") + "' '" + kExample + "' --size 640x480");
    ASSERT_EQ(sized.code, 0) << sized.err;
    const std::string png = Slurp(Path("s.png"));
    // Width and height end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
    // each. The assertion has to stop the test here because be32 indexes without a check.
    ASSERT_GE(png.size(), 24u);
    auto be32 = [&png](std::size_t at) {
        // Each byte goes through uint8_t first, as a signed char would spread its sign bit over
        // the upper bytes. 640 is stored as 00 00 02 80: 2 << 8 gives 512, and 0x80 adds 128.
        return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 480u);
}

TEST_F(VelmarikCliTest, ExitCodesFollowTheAuditTool) {
    struct Case {
        std::string args;
        int code;
        const char* says;  // in the message on stderr
    };
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // child reads it.
    std::ofstream(Path("bad.xml")) << "<not a diagram";
    const std::string out = "'" + Path("o.pdf") + "' ";
    // Code 2 stands for a command line that is refused, 3 for an input that cannot be read, 4 for
    // an output that cannot be written.
    const Case cases[] = {
        {"--export " + out, 2, "exactly one FILE"},
        {"--export '" + Path("o.gif") + "' '" + kExample + "'", 2, ".pdf, .svg or .png"},
        {"--export " + out + "'" + kExample + "' --range 9", 2, "--range"},
        {"--export " + out + "'" + kExample + "' --paper b5", 2, "--paper"},
        {"--export " + out + "'" + kExample + "' --size 0x10", 2, "--size"},
        {"--no-such-option", 2, "no-such-option"},
        {"--export " + out + "'" + Path("missing.xml") + "'", 3, "missing.xml"},
        {"--export " + out + "'" + Path("bad.xml") + "'", 3, "bad.xml"},
        {"--export '" + Path("no/such/dir/o.pdf") + "' '" + kExample + "'", 4, "no/such/dir"},
    };
    for (const Case& c : cases) {
        const Outcome r = Velmarik(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
    // Checked after the loop, because six of the cases name o.pdf as their output and fail for
    // different reasons.
    EXPECT_FALSE(fs::exists(Path("o.pdf"))) << "nothing is written when the input fails";
}

}  // namespace
