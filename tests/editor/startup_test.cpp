// The editor started with a file on the command line: opened, or empty with the reason.
#include "apps/velmarik/startup.h"

#include <QStatusBar>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

#include "apps/velmarik/mainwindow.h"
#include "support/fakes.h"

using namespace velmarik;

TEST(StartupTest, AFileThatCannotBeReadLeavesTheEditorEmptyAndSaysWhy) {
    QTemporaryDir dir;
    velmarik::testing::FakeMessageBox messages;
    velmarik::testing::FakeFileDialog files;
    EditorPorts ports{&messages, &files, nullptr, nullptr, dir.filePath("settings.ini")};
    MainWindow window(ports);
    std::ofstream(dir.filePath("broken.xml").toStdString()) << "<Velmarik><Version>2.5</Version>";
    for (const char* name : {"missing.xml", "broken.xml"}) {
        const QString file = dir.filePath(name);
        const std::optional<std::string> reason = OpenFromCommandLine(window, file);
        ASSERT_TRUE(reason.has_value()) << name;
        EXPECT_NE(reason->find(name), std::string::npos) << *reason;
        EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), *reason);
        EXPECT_FALSE(window.HasDiagram());
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.Last().caption, "エラー");
    }
    EXPECT_FALSE(OpenFromCommandLine(window, VELMARIK_SOURCE_DIR "/examples/velmarik_main_line.xml").has_value());
    EXPECT_TRUE(window.HasDiagram());
}
