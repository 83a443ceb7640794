/*
 * Checks the dialog that assigns consists of two trains: what its lists show and which indexes it
 * leaves behind. The fixture builds split and merge entries and rosters from which the dialog
 * derives the sub-consists and the runs they lead into. The tests then select rows, close the
 * dialog with a button and read nSelectedCarIndex1 and nSelectedCarIndex2. Those count
 * sub-consists from 0, with -1 for the basic consist and for no choice.
 */
#include "chartcore/dialogs/formsubcarassignment.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "chartcore/model/trainitem.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"

namespace velmarik {
namespace {

// Returns the texts in row order, so that one comparison covers the number of rows, their wording
// and their order.
QStringList Texts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

// Train 101 carries two sub-consists; its basic consist and its second sub-consist run on into
// a following run, its first sub-consist ends its roster. Train 102 carries one, which also runs
// on, but only train 1's runs are listed as connected.
class FormSubCarAssignmentTest : public ::testing::Test {
protected:
    FormSubCarAssignmentTest() {
        t1.SetID("101");
        t2.SetID("102");
        // The order of adding numbers the sub-consists: A-X becomes 付属編成1 of train 101 and X-Y
        // becomes 付属編成2.
        splitmerge.AddNewItem("101", "A", "X");
        splitmerge.AddNewItem("101", "X", "Y");
        splitmerge.AddNewItem("102", "Y", "X");
        Roster("[車両運用1]", {"101", "102"});
        // A run such as 101付1 means sub-consist 1 of train 101, counted from 1. It stands last in
        // this roster, so it has no following run to be listed with.
        Roster("[車両運用2]", {"99", "101付1"});
        Roster("[車両運用3]", {"101付2", "202"});
        Roster("[車両運用4]", {"102付1", "301"});
        // Comes after the last roster so that all four are present when the dictionary is updated.
        rosters.UpdateCarManagementDictionary();
    }
    void Roster(const std::string& number, std::vector<std::string> runs) {
        CarManagementItem item(number);
        item.SetTrainIDs(std::move(runs));
        rosters.AddCarManagementItem(std::move(item));
    }

    TrainItem t1, t2;
    TrainSplitMergeInfo splitmerge;
    CarManagementInfo rosters;
};

TEST_F(FormSubCarAssignmentTest, ListsConsistsAndTheRunsTheyLeadInto) {
    FormSubCarAssignment form(t1, t2, rosters, splitmerge);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("編成指定"));
    EXPECT_TRUE(form.isModal());

    QStringList labels;
    for (const QLabel* l : form.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("列車１：101"))) << labels.join("|").toStdString();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("列車２：102"))) << labels.join("|").toStdString();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("接続中の運用")));

    auto* list1 = form.findChild<QListWidget*>("listBox1");
    auto* list2 = form.findChild<QListWidget*>("listBox2");
    auto* connected = form.findChild<QListWidget*>("CarManagementListBox");
    ASSERT_TRUE(list1 && list2 && connected);
    EXPECT_EQ(Texts(*list1), QStringList({QString::fromUtf8("基本編成"), QString::fromUtf8("付属編成1：A-X"),
                                          QString::fromUtf8("付属編成2：X-Y")}));
    EXPECT_EQ(Texts(*list2), QStringList({QString::fromUtf8("基本編成"), QString::fromUtf8("付属編成1：Y-X")}));
    // Each entry is the roster number, the run of train 1 and the run after it. Roster 2 drops out
    // because 101付1 ends it, and roster 4 because it belongs to train 102.
    EXPECT_EQ(Texts(*connected), QStringList({QString::fromUtf8("[車両運用1]:101-102"),
                                              QString::fromUtf8("[車両運用3]:101付2-202")}));
    EXPECT_EQ(connected->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(form.nSelectedCarIndex1, -1);
    EXPECT_EQ(form.nSelectedCarIndex2, -1);
}

// Row 0 is the basic consist, so sub-consist rows shift down by one: row 2 gives index 1. Row 0
// and an empty selection both give -1.
TEST_F(FormSubCarAssignmentTest, OKGivesTheSelectedRowMinusOne) {
    struct Case {
        const char* what;
        int row1, row2;  // -1: nothing selected
        int index1, index2;
    };
    const Case cases[] = {
        {"nothing selected", -1, -1, -1, -1},
        {"first sub-consist of train 1", 1, -1, 0, -1},
        {"second sub-consist and a basic consist", 2, 0, 1, -1},
        {"sub-consist of train 2 only", -1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormSubCarAssignment form(t1, t2, rosters, splitmerge);
        // A row of -1 leaves the list untouched, which tests the state the dialog opens in.
        if (c.row1 >= 0) form.findChild<QListWidget*>("listBox1")->setCurrentRow(c.row1);
        if (c.row2 >= 0) form.findChild<QListWidget*>("listBox2")->setCurrentRow(c.row2);
        QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.nSelectedCarIndex1, c.index1);
        EXPECT_EQ(form.nSelectedCarIndex2, c.index2);
    }
}

TEST_F(FormSubCarAssignmentTest, CancelKeepsBothIndexesAtMinusOne) {
    FormSubCarAssignment form(t1, t2, rosters, splitmerge);
    // Row 2 would give index 1 on OK, so the -1 below shows that Cancel does not take the
    // selection over.
    form.findChild<QListWidget*>("listBox1")->setCurrentRow(2);
    QTest::mouseClick(form.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.nSelectedCarIndex1, -1);
    EXPECT_EQ(form.nSelectedCarIndex2, -1);
}

TEST_F(FormSubCarAssignmentTest, ASelectionClearedAgainCountsAsNone) {
    FormSubCarAssignment form(t1, t2, rosters, splitmerge);
    auto* list1 = form.findChild<QListWidget*>("listBox1");
    // This sets the current row and selects it. After the clearing, an index taken from the
    // current row would still be 1, so the dialog has to go by the selection.
    list1->setCurrentRow(2);
    list1->clearSelection();  // the current row stays, but nothing is selected
    QTest::mouseClick(form.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(form.nSelectedCarIndex1, -1);
}

}  // namespace
}  // namespace velmarik
