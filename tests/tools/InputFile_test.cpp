// Every settings file (configuration, profile, DevInf) is read in one
// place; its error says what failed, so that a loader can word it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "pimconv/InputFile.h"

namespace {

using pimconv::FileReadError;

// Runs each failing path through both overloads, the one with a structured error and the one with
// a plain line, and expects the same wording from them.
TEST(SettingsFile, ErrorGivesTheCauseTheReasonAndTheLine) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "pimconv-settings-file";
    // Clears what an interrupted run may have left, so that missing.json really is missing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string small = (dir / "small.json").string();
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // anything reads them.
    std::ofstream(small, std::ios::binary) << "{}\n";
    // A sparse file one byte over the limit costs no disk.
    const std::string large = (dir / "large.json").string();
    std::ofstream(large, std::ios::binary).put('x');
    // One byte over is the smallest size that must be refused.
    std::filesystem::resize_file(large, pimconv::kMaxSettingsFileBytes + 1);
    const std::string missing = (dir / "missing.json").string();

    struct Row {
        std::string path;
        FileReadError::Cause cause;
        int errnum;
        std::string line;
    };
    // The error number is set only where the system gave one; a directory or an oversized file is
    // refused with 0.
    const Row rows[] = {
        {missing, FileReadError::Cause::Open, ENOENT, missing + ": cannot read (No such file or directory)"},
        {dir.string(), FileReadError::Cause::Directory, 0, dir.string() + ": is a directory"},
        {large, FileReadError::Cause::TooLarge, 0, large + ": larger than 64 MB, not read"},
    };
    for (const Row& row : rows) {
        // Starts non-empty to show that a failed read clears it.
        std::string contents = "left over";
        FileReadError error;
        EXPECT_FALSE(pimconv::ReadSettingsFile(row.path, contents, error)) << row.path;
        EXPECT_EQ(error.cause, row.cause) << row.path;
        EXPECT_EQ(error.errnum, row.errnum) << row.path;
        EXPECT_EQ(error.line, row.line);
        EXPECT_EQ(contents, "") << row.path;
        std::string line;
        EXPECT_FALSE(pimconv::ReadSettingsFile(row.path, contents, line));
        EXPECT_EQ(line, row.line);
    }
    std::string contents;
    FileReadError error;
    EXPECT_TRUE(pimconv::ReadSettingsFile(small, contents, error));
    EXPECT_EQ(contents, "{}\n");
    EXPECT_EQ(error.cause, FileReadError::Cause::None);
    std::filesystem::remove_all(dir);
}

}  // namespace
