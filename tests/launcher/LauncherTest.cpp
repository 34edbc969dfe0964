/*
 * Checks that runLibraryEntry loads a shared library by path and calls an exported entry by name,
 * with or without a text argument. The probe library writes into the file named by
 * LAUNCHER_PROBE_MARK, so each call test removes that file, sets the variable, runs the entry,
 * reads the file back and removes it again. Failures return 1 with a reason in the error text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "launcher/LibraryEntry.h"

TEST(Launcher, CallsTheEntryByName) {
    const auto mark = std::filesystem::temp_directory_path() / "launcher_probe_mark";
    // Removing the mark first keeps a file left by an earlier run from passing the content check.
    std::filesystem::remove(mark);
    ::setenv("LAUNCHER_PROBE_MARK", mark.c_str(), 1);
    std::string error;
    EXPECT_EQ(launcher::runLibraryEntry(PROBE_LIBRARY, "RODIVIZ", &error), 0) << error;
    std::ifstream in(mark);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "called");
    std::filesystem::remove(mark);
}

TEST(Launcher, HandsATextToAnEntryThatTakesOne) {
    const auto mark = std::filesystem::temp_directory_path() / "launcher_probe_mark";
    std::filesystem::remove(mark);
    ::setenv("LAUNCHER_PROBE_MARK", mark.c_str(), 1);
    std::string error;
    // The path holds Cyrillic letters and a blank, so the text must reach the entry unchanged.
    EXPECT_EQ(launcher::runLibraryEntry(PROBE_LIBRARY, "VUDIHELP", "/opt/НУВ Документи/NUV_VUDI.rcc", &error),
              0)
        << error;
    std::ifstream in(mark);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "help /opt/НУВ Документи/NUV_VUDI.rcc");
    std::filesystem::remove(mark);
}

TEST(Launcher, ReportsAMissingLibraryOrEntry) {
    std::string error;
    EXPECT_EQ(launcher::runLibraryEntry("/nonexistent/libvudi.so", "RODIVIZ", &error), 1);
    EXPECT_NE(error.find("cannot load"), std::string::npos);
    // A library that does load but lacks the symbol also gives 1, with the entry's name in the
    // message.
    EXPECT_EQ(launcher::runLibraryEntry(PROBE_LIBRARY, "NOSUCHENTRY", &error), 1);
    EXPECT_NE(error.find("no entry NOSUCHENTRY"), std::string::npos);
}

TEST(Launcher, ProgramFolderIsTheFolderOfTheRunningProgram) {
    const std::string folder = launcher::programFolder();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The running program is this test itself, so its own file must lie in the folder returned.
    EXPECT_TRUE(std::filesystem::exists(folder + "/test_launcher"));
}
