// The station dialog driven through its grid and buttons: junction rows, adding on an empty line,
// cell edits with their messages, deleting, bulk edit, CSV import, the drawing link and OK, which
// keeps the dialog open on a repeated name.
#include "chartcore/dialogs/formstations.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

#include "chartcore/dialogs/formstationdrawing.h"
#include "chartcore/dialogs/formstationmodification.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

using testing::FakeFileDialog;
using testing::FakeMessageBox;

// A missing button is reported by name and ends this helper, not the test that called it.
void Click(QWidget& w, const char* button) {
    auto* b = w.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Gives every station the same flags, line and type. The bulk edit test then sets a type and a
// line that differ from these, so a value left unedited would show.
StationItem Station(const std::string& name, float distance) {
    return StationItem(name, distance, false, true, LineType::NarrowSolid, StationType::NormalStationType, "");
}

// Open() has to run before anything else in a test, as grid and combo stay null until the form
// exists.
struct FormStationsTest : ::testing::Test {
    // A main line A(0) B(5) and a branch X(2) starting at B (junction distance 1).
    void Open(bool withStations = true) {
        lines.push_back(std::make_unique<LineInfo>());
        lines[0]->SetName("本線");
        lines.push_back(std::make_unique<LineInfo>());
        lines[1]->SetName("支線");
        if (withStations) {
            lines[0]->GetStationInfo().AddStation(Station("A", 0));
            lines[0]->GetStationInfo().AddStation(Station("B", 5));
            // Start name and start distance describe the junction, which the grid shows as the
            // branch's first row; X at 2 lies beyond it.
            lines[1]->SetStartStnName("B");
            lines[1]->SetStartDis(1);
            lines[1]->GetStationInfo().AddStation(Station("X", 2));
        }
        form = std::make_unique<FormStations>(lines, messages, files);
        // The form must really be shown, since the OK test tells an open dialog from a closed one
        // by isVisible().
        form->show();
        grid = form->findChild<QTableWidget*>("dataGridView1");
        combo = form->findChild<QComboBox*>("LineComboBox");
    }
    QString Cell(int row, int column) { return grid->item(row, column) ? grid->item(row, column)->text() : "<none>"; }
    std::vector<std::string> Names(int id) { return lines[static_cast<std::size_t>(id)]->GetStationInfo().GetStationNames(); }
    void Select(int row, int column) {
        // ClearAndSelect makes this cell both the current one and the whole selection, so no row
        // selected earlier takes part in the next button click.
        grid->setCurrentCell(row, column, QItemSelectionModel::ClearAndSelect);
    }

    LineList lines;
    FakeMessageBox messages;
    FakeFileDialog files;
    // Declared after lines, messages and files and therefore destroyed before them, so the form
    // does not outlive what it was built with.
    std::unique_ptr<FormStations> form;
    QTableWidget* grid = nullptr;
    QComboBox* combo = nullptr;
};

TEST_F(FormStationsTest, ShowsTheEightColumnsAndTheJunctionRowsReadOnly) {
    Open();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("駅情報"));
    ASSERT_EQ(grid->columnCount(), 8);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QString::fromUtf8("到着時刻"));
    EXPECT_EQ(grid->horizontalHeaderItem(7)->text(), QString::fromUtf8("配線図"));
    EXPECT_EQ(grid->rowCount(), 2);

    combo->setCurrentIndex(1);
    // The branch stores one station of its own, X; the other row is the junction B, built from the
    // line's start name and distance.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(Cell(0, 1), "B");
    EXPECT_EQ(Cell(0, 2), "1");
    EXPECT_EQ(Cell(0, 3), "");
    // The junction's name cannot be edited from the branch, but its distance along the branch can.
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(Cell(1, 0), "1");
    EXPECT_EQ(Cell(1, 1), "X");
    EXPECT_EQ(Cell(1, 4), QString::fromUtf8("表示"));
    EXPECT_FALSE(grid->item(1, 6)->flags() & Qt::ItemIsEditable);

    // The junction row is no station of this line, so nothing can be deleted there; on X's row the
    // button comes back.
    Select(0, 2);
    EXPECT_FALSE(form->findChild<QPushButton*>("DeleteButton")->isEnabled());
    Select(1, 1);
    EXPECT_TRUE(form->findChild<QPushButton*>("DeleteButton")->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton*>("StationDrawingButton")->isEnabled());
}

TEST_F(FormStationsTest, AddsOnAnEmptyLineAndEditsTheNewStation) {
    Open(false);
    Click(*form, "AddButton");
    Click(*form, "AddButton");
    EXPECT_EQ(Names(0), (std::vector<std::string>{"駅[1]", "駅[2]"}));
    // After adding, the name cell of the new station is current: row 1 for the second station,
    // column 1 for the name.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);

    // A text set on an item is signalled by QTableWidget just as a typed one is, so these lines
    // reach the dialog's edit handling without opening an editor.
    grid->item(1, 1)->setText(QString::fromUtf8("新駅"));
    grid->item(1, 2)->setText("7.5");
    grid->item(1, 3)->setText(QString::fromUtf8("表示"));
    grid->item(1, 5)->setText(QString::fromUtf8("太い実線"));
    // Looking the station up by its new name also proves that the rename reached the line's data
    // and not just the cell.
    const StationItem* s = lines[0]->GetStationInfo().GetStationFromName("新駅");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->Distance(), 7.5f);
    EXPECT_TRUE(s->Arrival());
    EXPECT_EQ(s->LnType(), LineType::ThickSolid);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FormStationsTest, BadCellValuesAreNamedAndNothingIsLost) {
    Open();
    // A lenient parse would read "5km" as 5, which is the distance B already has. The message is
    // therefore what shows that the text was refused.
    grid->item(1, 2)->setText("5km");
    // Exactly one message: putting the old text back into the cell must not count as another edit
    // to complain about.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.Last().text, kStationDistanceMessage);
    EXPECT_EQ(messages.Last().caption, "エラー発生");
    EXPECT_EQ(Cell(1, 2), "5");  // the distance kept is shown again
    EXPECT_FLOAT_EQ(lines[0]->GetStationInfo().GetStationFromName("B")->Distance(), 5.0f);

    grid->item(1, 1)->setText("A");  // a name of the same line: both stations stay
    EXPECT_EQ(messages.Last().text, kStationNameInUseMessage);
    EXPECT_EQ(Cell(1, 1), "B");
    EXPECT_EQ(Names(0), (std::vector<std::string>{"A", "B"}));
}

TEST_F(FormStationsTest, ARepeatedNameOnOkKeepsTheDialogOpenOnTheEdits) {
    Open();
    grid->item(0, 2)->setText("9");  // an edit that must survive
    // Within one line a repeated name is undone at once, as the test above shows. Across lines it
    // stays in place with a message, and it is OK that refuses to close on it.
    combo->setCurrentIndex(1);
    grid->item(1, 1)->setText("A");  // another line's name: taken, reported
    EXPECT_EQ(messages.Last().text, kStationNameInUseMessage);

    Click(*form, "OkButton");
    EXPECT_EQ(messages.Last().text, "駅名の重複を発見しました：駅名 - A");
    EXPECT_EQ(messages.Last().caption, "エラー");
    EXPECT_TRUE(form->isVisible());
    // Rejected is 0, the result a QDialog has before it is closed, so this says that OK did not
    // accept.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FLOAT_EQ(lines[0]->GetStationInfo().GetStationFromName("A")->Distance(), 9.0f);

    // The branch is still the line on show, so row 1 is X's row and renaming it removes the clash
    // with A.
    grid->item(1, 1)->setText("X2");
    Click(*form, "OkButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // A was moved to 9 while B stayed at 5, which swaps the two.
    EXPECT_EQ(Names(0), (std::vector<std::string>{"B", "A"}));  // sorted by distance on OK
    EXPECT_EQ(Names(1), std::vector<std::string>{"X2"});
}

TEST_F(FormStationsTest, DeletesAfterYesAndBulkEditsTheSelectedRows) {
    Open();
    Select(0, 1);
    Click(*form, "DeleteButton");  // answered No
    EXPECT_EQ(Names(0).size(), 2u);
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    messages.Answer(DialogResult::Yes);
    Click(*form, "DeleteButton");
    EXPECT_EQ(messages.Last().text, kDeleteStationsQuestion);
    EXPECT_EQ(Names(0), std::vector<std::string>{"B"});

    // With A gone B has moved up to row 0, so the selection is made anew for the bulk edit.
    Select(0, 1);
    // The bulk edit dialog is modal and holds up the click on AllModButton until it closes. The
    // timer is therefore started first, and its lambda runs inside the dialog's event loop, fills
    // in the fields and presses OK there.
    QTimer::singleShot(0, [] {
        auto* m = qobject_cast<FormStationModification*>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->windowTitle(), QString::fromUtf8("駅情報編集"));
        auto* types = m->findChild<QComboBox*>("StationTypeComboBox");
        EXPECT_EQ(types->count(), 5);
        // Index 3 is the signal station, shown as 信号場 in the grid afterwards; index 0 of the line
        // types further down means no line.
        types->setCurrentIndex(3);
        m->findChild<QComboBox*>("ArrivalComboBox")->setCurrentIndex(1);
        m->findChild<QComboBox*>("LineTypeComboBox")->setCurrentIndex(0);
        Click(*m, "OKButton");
    });
    Click(*form, "AllModButton");
    const StationItem* b = lines[0]->GetStationInfo().GetStationFromName("B");
    EXPECT_EQ(b->StnType(), StationType::SignalStationType);
    EXPECT_TRUE(b->Arrival());
    EXPECT_TRUE(b->Departure());
    EXPECT_EQ(b->LnType(), LineType::NoLine);
    EXPECT_EQ(Cell(0, 6), QString::fromUtf8("信号場"));
}

TEST_F(FormStationsTest, CsvImportAsksReadsAndReports) {
    Open();
    QTemporaryDir dir;
    const std::string path = dir.filePath("stations.csv").toStdString();
    // Four lines for four cases: a plain one, one with a surplus third field, an empty one and a
    // name without a distance. Binary mode keeps the \r\n endings as written on every platform,
    // and the temporary stream closes the file at the end of the statement, before the import
    // reads it.
    std::ofstream(path, std::ios::binary) << "P,1\r\nQ,12.5,x\r\n\r\nR\r\n";

    Click(*form, "CSVImportButton");  // No: nothing asked of the file dialog
    EXPECT_TRUE(files.asked.empty());
    messages.Answer(DialogResult::Yes);
    files.answers.push_back(dir.filePath("missing.csv").toStdString());
    Click(*form, "CSVImportButton");
    EXPECT_EQ(messages.Last().text, kFileMissingMessage);
    EXPECT_EQ(files.asked.back().second, kStationCsvFilter);
    // A missing file leaves the stations as they were; the old ones give way only once a file can
    // be read.
    EXPECT_EQ(Names(0), (std::vector<std::string>{"A", "B"}));

    messages.Answer(DialogResult::Yes);
    files.answers.push_back(path);
    Click(*form, "CSVImportButton");
    // The import replaces A and B instead of adding to them. Q is taken despite its surplus field
    // and R despite its missing distance.
    EXPECT_EQ(Names(0), (std::vector<std::string>{"P", "Q", "R"}));
    EXPECT_EQ(Cell(1, 2), "12.5");
    EXPECT_NE(messages.Last().text.find("3行目: 駅名がないため取り込みませんでした"), std::string::npos);
}

TEST_F(FormStationsTest, TheDrawingLinkIsSetFromAnExistingFileAndOpensTheDrawing) {
    Open();
    QTemporaryDir dir;
    const QString image = dir.filePath("b.png");
    // A real image is needed here, because the drawing dialog opened later must report HasImage().
    QImage(40, 30, QImage::Format_RGB32).save(image);

    Select(1, 1);
    files.answers.push_back(dir.filePath("none.jpg").toStdString());
    Click(*form, "StationDrawingButton");
    EXPECT_EQ(messages.Last().text, kFileMissingMessage);
    // The refused path used up the first answer, so the second click needs one of its own.
    files.answers.push_back(image.toStdString());
    Click(*form, "StationDrawingButton");
    EXPECT_EQ(files.asked.back().second, kStationDrawingFilter);
    EXPECT_EQ(Cell(1, 7), image);
    EXPECT_EQ(lines[0]->GetStationInfo().GetStationFromName("B")->LinkedDrawingPath(), image.toStdString());

    // Guards against a silent pass: if no dialog opened, the checks inside the lambda would not be
    // reached, and this flag would stay false.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FormStationDrawing*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        opened = true;
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("配線図 - B"));
        EXPECT_TRUE(d->HasImage());
        Click(*d, "CloseButton");
    });
    // The view receives mouse events for its cells on the viewport, and visualItemRect() gives
    // coordinates relative to it, so the centre can be used unchanged.
    const QRect cell = grid->visualItemRect(grid->item(1, 7));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(opened);
}

TEST(FormStationDrawing, SaysWhyThereIsNoImage) {
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.jpg");
    // The file exists and has an image suffix but no image content, which separates the unreadable
    // case from the missing one.
    std::ofstream(text.toStdString()) << "not an image";
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {"", "配線図が設定されていません"},
        {dir.filePath("missing.jpg").toStdString(), "ファイルが存在しません"},
        {text.toStdString(), "画像として読み込めません"},
    };
    // An empty path, a missing file and an unreadable file must each give their own text in place
    // of the picture.
    for (const Case& c : cases) {
        FormStationDrawing d("B", c.path);
        EXPECT_FALSE(d.HasImage());
        auto* picture = d.findChild<QLabel*>("pictureBox1");
        EXPECT_TRUE(picture->text().contains(QString::fromUtf8(c.says))) << picture->text().toStdString();
    }
}

}  // namespace
}  // namespace velmarik
