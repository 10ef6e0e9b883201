#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/output_file.h"
#include "tests/test_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder / "frame-0001.png";
        std::ofstream(path, std::ios::binary) << "the picture before";
    }

    ScratchFolder scratch;
    const fs::path folder = scratch.Path();
    fs::path path;
};

// A reader finds the picture before or the picture after, never a part of either: the
// new one takes the name only when written whole, and one given up leaves nothing.
TEST_F(WholeFileTest, TakesItsNameOnlyWhenWrittenWhole)
{
    std::string error;
    {
        pictures::WholeFile file;
        ASSERT_TRUE(file.Open(path.string(), error)) << error;
        file.Write("half of", 7);
    }
    EXPECT_EQ(ReadFile(path), "the picture before");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"frame-0001.png"});

    pictures::WholeFile file;
    ASSERT_TRUE(file.Open(path.string(), error)) << error;
    std::ostream out(file.Buffer());
    out << "the picture " << "after";
    out.flush();
    EXPECT_EQ(ReadFile(path), "the picture before");
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(ReadFile(path), "the picture after");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"frame-0001.png"});
}

// A write that fails is told with the system's reason, at the latest when the file is
// committed. A device is written in place, never replaced by a file of that name.
TEST_F(WholeFileTest, AFailedWriteIsToldWithItsReason)
{
    std::string error;
    pictures::WholeFile full;
    ASSERT_TRUE(full.Open("/dev/full", error)) << error;
    full.Write("nowhere to go", 13);
    EXPECT_FALSE(full.Commit(error));
    EXPECT_EQ(error, std::strerror(ENOSPC));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    EXPECT_FALSE(pictures::WriteWholeFile((folder / "no-such-folder" / "page-0001.png").string(), "x", 1, error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"frame-0001.png"});
}

// Standard output as the programs use it: the first failure is kept with its reason,
// nothing is written after it, and the stream it serves goes bad.
TEST(CheckedFileBuffer, KeepsTheFirstFailureAndItsReason)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    pictures::CheckedFileBuffer buffer(full);
    std::ostream out(&buffer);
    out << "console: a line\n";  // held by the C stream: nothing has been written yet
    EXPECT_FALSE(buffer.Failed());
    EXPECT_FALSE(buffer.Flush());
    EXPECT_EQ(buffer.Reason(), std::strerror(ENOSPC));
    out << "console: another line\n";
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(buffer.Reason(), std::strerror(ENOSPC));
    std::fclose(full);
}

} // namespace
