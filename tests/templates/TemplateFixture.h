#pragma once
// Runs a test in a fresh temporary program folder (the current folder) with the
// font setting undeclared, and gives back the old current folder afterwards.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "platform/fs/FileSystem.h"
#include "platform/vars/Store.h"
#include "report/ReportEngineDocument.h"
#include "templates/GenerateRed.h"

class TemplateFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        oldDir_ = fs::currentDir();
        ASSERT_TRUE(fs::setCurrentDir(dir_.path()));
        vars::Store::global().release(QStringLiteral("N_FontName"));
    }
    void TearDown() override {
        fs::setCurrentDir(oldDir_);
        vars::Store::global().release(QStringLiteral("N_FontName"));
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Runs a generator into "red" and reads its file back, as the editor does.
    template <class Generator>
    std::unique_ptr<ReportEngineDocument> generateAndLoad(Generator generator, const QString& code) {
        fs::makeDir(QStringLiteral("red"));
        generator();
        auto doc = std::make_unique<ReportEngineDocument>();
        const int read = doc->LoadFile(TemplatePath(code));
        EXPECT_EQ(read, 0) << code.toStdString();
        return doc;
    }

    QTemporaryDir dir_;
    QString oldDir_;
};
