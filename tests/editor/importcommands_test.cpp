// The imports and the OuDiaSecond export end to end: ファイル → インポート replaces the diagram
// after the unsaved-changes question, the grids show the imported trains, the new diagram has no
// file and is modified, and a failed or cancelled import leaves the open diagram alone.
#include "apps/velmarik/commands/importcommands.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "apps/velmarik/mainwindow.h"
#include "apps/velmarik/timetablegridmodel.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "editorcore/documentsession.h"
#include "support/editorwindow.h"
#include "support/fakes.h"

using namespace velmarik;
using namespace velmarik::testing;

namespace {

const std::string kData = VELMARIK_TEST_DATA;

// Starts each test with the example diagram open in the window. Questions and file choices are
// answered in advance through messages and files, so a test queues its answers before it triggers
// the command, in the order the command will ask.
class ImportCommandsTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the
        // count would be read from an editor that was not fully set up.
        if (HasFatalFailure()) return;
        exampleDown = Core().GetTrainInfo().GetTrainCount(true);
    }
    // Reads the header through the grid model and not from the core, so a test sees what the grid
    // shows. Columns 0 to 2 hold labels; the first train is in column 3.
    std::string Header(bool down, int column) {
        return window->GridModel(down)->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    }
    // Looks through every message shown, since a report that follows a question replaces it as the
    // last one. The text must match exactly.
    bool Asked(const char* text) const {
        for (const ShownMessage& m : messages.shown)
            if (m.text == text) return true;
        return false;
    }
    // A successful import empties the file name, so an unchanged name together with the old train
    // count shows that nothing was replaced.
    void ExpectExampleStillOpen() {
        EXPECT_EQ(window->Session().FileName(), file.toStdString());
        EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(true), exampleDown);
    }

    // Down trains in the example as opened, read before a test changes anything.
    int exampleDown = 0;
};

TEST_F(ImportCommandsTest, TheMenusSitInTheFileMenu) {
    auto* imports = window->findChild<QMenu*>("menuImport");
    ASSERT_NE(imports, nullptr);
    EXPECT_EQ(imports->title(), QString::fromUtf8("インポート"));
    // Fatal, because the next lines index both entries.
    ASSERT_EQ(imports->actions().size(), 2);
    EXPECT_EQ(imports->actions()[0]->text(), QString::fromUtf8("GTFS..."));
    EXPECT_EQ(imports->actions()[1]->text(), QString::fromUtf8("OuDia/OuDiaSecond..."));
    // A submenu appears in its parent's action list as its menuAction, not as the menu itself.
    EXPECT_TRUE(window->Menu(EditorMenu::File)->actions().contains(imports->menuAction()));
    QAction* exportAction = Action("actionExportOuDia");
    ASSERT_NE(exportAction, nullptr);
    EXPECT_EQ(exportAction->text(), QString::fromUtf8("OuDiaSecond形式で書き出し..."));
    EXPECT_TRUE(exportAction->isEnabled());
    // Without a diagram there is nothing to export, while an import can still start one.
    window->CloseDiagram();
    EXPECT_FALSE(exportAction->isEnabled());
    EXPECT_TRUE(Action("actionImportGtfs")->isEnabled());
}

TEST_F(ImportCommandsTest, AGtfsFeedThroughTheDialogBecomesAnUntitledModifiedDiagram) {
    // Sets the flag by hand so that the import has unsaved changes to ask about.
    Core().SetModified(true);
    messages.Answer(DialogResult::No);  // the unsaved changes are let go
    // An ASSERT inside this callback leaves only the callback, so the checks after it still run.
    WithDialog(Action("actionImportGtfs"), [](QWidget& dialog) {
        auto* feed = dialog.findChild<QLineEdit*>("FeedPathBox");
        ASSERT_NE(feed, nullptr);
        feed->setText(QString::fromStdString(kData + "/gtfs/line.zip"));
        // Setting the text in code does not emit editingFinished as typing does, so it is emitted
        // here; the route lists are expected to be filled right after it.
        emit feed->editingFinished();
        for (const char* list : {"RouteList", "BranchRouteList"}) {
            auto* l = dialog.findChild<QListWidget*>(list);
            ASSERT_EQ(l->count(), 2) << list;
            // The first letter selects the row: "RouteList" ticks row 0 and "BranchRouteList"
            // ticks row 1, so the branch is a different route from the main line.
            l->item(list[0] == 'R' ? 0 : 1)->setCheckState(Qt::Checked);
        }
        // The date is set before the preview, because a feed's trains depend on the day of
        // service.
        dialog.findChild<QCalendarWidget*>("ServiceDateCalendar")->setSelectedDate(QDate(2026, 12, 24));
        QTest::mouseClick(dialog.findChild<QPushButton*>("PreviewButton"), Qt::LeftButton);
        // The same counts, 7 down and 2 up, must come out of the import itself below.
        EXPECT_TRUE(dialog.findChild<QLabel*>("PreviewLabel")->text().contains(QString::fromUtf8("下り 7 本　上り 2 本")));
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    });
    EXPECT_TRUE(Asked(kSaveChangesQuestion));
    EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(true), 7);
    EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(false), 2);
    EXPECT_EQ(Core().GetLineInfoList()[0]->Name(), "Main Line");
    // The grids show the imported trains in departure order.
    EXPECT_EQ(window->GridModel(true)->columnCount(), 7 + 3);
    // Seven trains behind three label columns take columns 3 to 9, so column 3 is the earliest
    // departure.
    EXPECT_NE(Header(true, 3).find("101"), std::string::npos);
    EXPECT_EQ(window->GridModel(false)->columnCount(), 2 + 3);
    // The report, then a diagram without a file that saving asks a name for.
    EXPECT_EQ(messages.Last().caption, "インポート");
    EXPECT_NE(messages.Last().text.find("下り 7 本、上り 2 本"), std::string::npos);
    // The report also tells where the distances came from, here the optional GTFS field of that
    // name.
    EXPECT_NE(messages.Last().text.find("distances from shape_dist_traveled"), std::string::npos);
    EXPECT_TRUE(window->Session().FileName().empty());
    EXPECT_TRUE(Core().Modified());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題* - Velmarik"));
    const QString saved = dir.filePath("imported.xml");
    // The diagram has no file, so saving asks for one; the answer has to be waiting before
    // SaveDiagram is called.
    files.answers.push_back(saved.toStdString());
    EXPECT_TRUE(window->SaveDiagram());
    EXPECT_EQ(files.lastDefaultName, "無題.xml");
    // The session takes over the chosen name, so the diagram is no longer untitled.
    EXPECT_EQ(window->Session().FileName(), saved.toStdString());
}

TEST_F(ImportCommandsTest, ACancelledOrFailedImportLeavesTheDiagramOpen) {
    Core().SetModified(true);
    messages.Answer(DialogResult::Cancel);
    Action("actionImportOuDia")->trigger();
    EXPECT_TRUE(files.asked.empty());  // the question stopped it before the file choice
    ExpectExampleStillOpen();

    // With the flag cleared the import goes straight to the file choice, and no answer to the
    // question has to be queued.
    Core().SetModified(false);
    const std::string bad = dir.filePath("bad.oud2").toStdString();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import reads it.
    std::ofstream(bad) << "FileType=NotOuDia\r\n";
    files.answers.push_back(bad);
    Action("actionImportOuDia")->trigger();
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
    // The message has to name the file that could not be imported.
    EXPECT_NE(messages.Last().text.find(bad), std::string::npos);
    ExpectExampleStillOpen();
    // A failed import must not mark the untouched example as changed.
    EXPECT_FALSE(Core().Modified());

    // The GTFS dialog cancelled.
    WithDialog(Action("actionImportGtfs"), [](QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    });
    ExpectExampleStillOpen();
}

TEST_F(ImportCommandsTest, AnOuDiaFileWithSeveralTimetablesAsksWhichAndTheExportComesBack) {
    files.answers.push_back(kData + "/oudia/branch_line.oud2");
    WithDialog(Action("actionImportOuDia"), [](QWidget& dialog) {
        auto* choice = qobject_cast<QInputDialog*>(&dialog);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->comboBoxItems(), (QStringList{QString::fromUtf8("平日"), QString::fromUtf8("休日")}));
        // Picks the second entry, so an import that simply took the first timetable would fail the
        // counts below.
        choice->setTextValue(QString::fromUtf8("休日"));
        choice->accept();
    });
    EXPECT_EQ(Core().GetLineCount(), 2);
    EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(true), 1);
    EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(false), 0);
    EXPECT_EQ(window->GridModel(true)->columnCount(), 1 + 3);
    EXPECT_NE(messages.Last().text.find("ダイヤ「休日」"), std::string::npos);
    EXPECT_TRUE(window->Session().FileName().empty());

    // A copy, because the second import replaces the diagram these names belong to.
    const std::vector<std::string> stations = *Core().GetStationNamesForThisLineID(0);
    const std::string out = dir.filePath("back.oud2").toStdString();
    files.answers.push_back(out);
    Action("actionExportOuDia")->trigger();
    // The imported diagram has no file, so the suggested name is the untitled one with the
    // export's extension.
    EXPECT_EQ(files.lastDefaultName, "無題.oud2");
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(messages.Last().caption, "OuDiaSecond形式で書き出し");
    // The export succeeds but still reports what could not be written in this format.
    EXPECT_NE(messages.Last().text.find("not held by the format"), std::string::npos);

    // One timetable: no question which; the unsaved import is let go.
    messages.Answer(DialogResult::No);
    files.answers.push_back(out);
    Action("actionImportOuDia")->trigger();
    // The round trip is judged by the station names of the first line, the down trains and the
    // number of lines.
    EXPECT_EQ(*Core().GetStationNamesForThisLineID(0), stations);
    EXPECT_EQ(Core().GetTrainInfo().GetTrainCount(true), 1);
    EXPECT_EQ(Core().GetLineCount(), 2);
}

TEST_F(ImportCommandsTest, AnExportThatCannotBeWrittenSaysSoAndTheDefaultNameFollowsTheFile) {
    // The parent folders do not exist, so the file cannot be created whatever the diagram holds.
    files.answers.push_back(dir.filePath("no/such/folder/x.oud2").toStdString());
    Action("actionExportOuDia")->trigger();
    // The open file is diagram.xml: its base name is kept and the extension exchanged. The name is
    // offered before the write fails, so it can be checked here too.
    EXPECT_EQ(files.lastDefaultName, "diagram.oud2");
    EXPECT_EQ(messages.Last().icon, MessageIcon::Error);
    EXPECT_NE(messages.Last().text.find("ファイルを書き出せませんでした"), std::string::npos);
}

}  // namespace
