// Running a program as its users do, from a shell: its exit code and what it printed, with a
// scratch folder of its own for each test.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace velmarik::testing {

struct Outcome {
    int code = -1;  // -1 when the program did not exit normally
    std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A folder under the temporary directory, named by prefix, the process and the test, removed
// after the test.
class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               (prefix_ + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs a shell command line, its input empty, its output and errors caught in the folder.
    Outcome Run(const std::string& command) {
        const std::filesystem::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        const std::string cmd = command + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
        const int status = std::system(cmd.c_str());
        Outcome r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

}  // namespace velmarik::testing
