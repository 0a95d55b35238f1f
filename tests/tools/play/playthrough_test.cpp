// The play-through command on the game's own data: a short run over the first stage gives a
// report of the expected shape in which the policy clears it, and the same seed gives the same
// report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report without its first lines' run time (the only part that differs between runs).
std::string WithoutTimes(const std::string& report) {
    std::string out;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Data: ", 0) == 0) continue;
        out += line + "\n";
    }
    return out;
}

class PlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("velkan_playthrough_" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the command (bounded by `timeout`) and returns its exit status.
    int Run(const std::string& arguments, const std::string& report) {
        const std::string command = "timeout 100 '" + std::string(VELKAN_PLAYTHROUGH) +
                                    "' --data '" + VELKAN_PROGRAM_FOLDER + "' --report '" +
                                    (folder_ / report).string() + "' " + arguments + " > '" +
                                    (folder_ / (report + ".out")).string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder_;
};

TEST_F(PlaythroughTest, FirstStageIsClearedAndTheReportHasItsShape) {
    const std::string arguments =
        "--stages 1 --characters 0,5 --difficulties 0 --workers 2 --seed 7 --frames 12000";
    ASSERT_EQ(Run(arguments, "a.md"), 0) << ReadText(folder_ / "a.md.out");
    const std::string report = ReadText(folder_ / "a.md");
    for (const char* part : {"# Play-through report", "## Checks", "## Groups", "## Easy",
                             "| stage | level | zaruk | sanvee | clears |",
                             "- Every stage cleared by some character on the easiest "
                             "difficulty run: yes"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    }
    // Stage 1's row: level 1, both cells a clear ("<frames> f, <hp>%") after 10 s at least.
    const std::size_t row = report.find("\n| 1 | 1 |");
    ASSERT_NE(row, std::string::npos) << report;
    const std::string line = report.substr(row + 1, report.find('\n', row + 1) - row - 1);
    int frames = 0;
    int hp = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "| 1 | 1 | %d f, %d%% |", &frames, &hp), 2) << line;
    EXPECT_GE(frames, 600);
    EXPECT_GT(hp, 0);
    EXPECT_NE(line.find("| 2/2 |"), std::string::npos) << line;
    const std::string summary = ReadText(folder_ / "a.md.out");
    EXPECT_NE(summary.find("Easy     cleared 2/2"), std::string::npos) << summary;

    // The same seed again, in one worker: the same report.
    ASSERT_EQ(Run("--stages 1 --characters 0,5 --difficulties 0 --workers 1 --seed 7 "
                  "--frames 12000",
                  "b.md"),
              0);
    EXPECT_EQ(WithoutTimes(ReadText(folder_ / "b.md")), WithoutTimes(report));
}

TEST_F(PlaythroughTest, BadArgumentsAreRefused) {
    for (const char* arguments : {"--stages 0", "--stages 51", "--characters 8",
                                  "--difficulties 2-1", "--workers x", "--bogus 1"}) {
        EXPECT_EQ(Run(arguments, "bad.md"), 2) << arguments;
    }
}

} // namespace
