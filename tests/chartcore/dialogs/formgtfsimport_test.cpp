/*
 * Takes the GTFS import dialog through a small feed kept on disk. Loading the feed fills the route
 * lists and limits the calendar, the checked routes and the date become the import options, and
 * the preview tells what they would bring. OK needs a feed and a main route, and the tests show it
 * refusing without them.
 */
#include "chartcore/dialogs/formgtfsimport.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmarik {
namespace {

// The path is joined at compile time, which works because the macro is itself a string literal.
const QString kFeed = QString::fromUtf8(VELMARIK_TEST_DATA "/gtfs/line");

struct FormGtfsImportTest : ::testing::Test {
    // Finds a control by its object name. A missing one is reported with that name, but the null
    // pointer is still returned, so the caller would go on to use it.
    template <typename W>
    W* Child(const char* name) {
        W* w = form.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Ticks the entry whose stored ID matches, so the tests depend neither on the order of the
    // routes nor on their labels. An ID that is not in the list ticks nothing and gives no error.
    void Check(const char* list, const char* id) {
        QListWidget* l = Child<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toString() == id) l->item(i)->setCheckState(Qt::Checked);
    }
    QString Text(const char* label) { return Child<QLabel>(label)->text(); }
    FormGtfsImport form;
};

TEST_F(FormGtfsImportTest, TheFeedsRoutesAndDatesAreOfferedAndThePreviewCounts) {
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("GTFSインポート"));
    Child<QLineEdit>("FeedPathBox")->setText(kFeed);
    // Setting the text from code does not emit this signal, and the feed is loaded in answer to
    // it.
    emit Child<QLineEdit>("FeedPathBox")->editingFinished();
    ASSERT_EQ(form.FeedPath(), kFeed.toStdString());
    QListWidget* routes = Child<QListWidget>("RouteList");
    ASSERT_EQ(routes->count(), 2);
    EXPECT_EQ(routes->item(0)->text(), QString::fromUtf8("R1  M  Main Line (7 trips)"));
    EXPECT_EQ(Child<QListWidget>("BranchRouteList")->count(), 2);
    QCalendarWidget* calendar = Child<QCalendarWidget>("ServiceDateCalendar");
    // The calendar is limited to the span of the feed, here the whole of 2026, so days outside it
    // cannot be picked.
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 12, 31));

    // Without a route nothing is previewed and OK keeps the dialog open.
    QTest::mouseClick(Child<QPushButton>("PreviewButton"), Qt::LeftButton);
    EXPECT_EQ(Text("PreviewLabel"), QString::fromUtf8("本線の路線を選んでください"));
    form.show();
    QTest::mouseClick(Child<QPushButton>("OKButton"), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());

    Check("RouteList", "R1");
    Check("BranchRouteList", "R2");
    calendar->setSelectedDate(QDate(2026, 12, 24));
    Child<QRadioButton>("KindsByRouteRadio")->setChecked(true);
    const GtfsImportOptions o = form.Options();
    EXPECT_EQ(o.routes, std::vector<std::string>{"R1"});
    EXPECT_EQ(o.branchRoutes, std::vector<std::string>{"R2"});
    // The date is handed over in the form GTFS tables use, year, month and day without separators.
    EXPECT_EQ(o.date, "20261224");
    EXPECT_TRUE(o.kindsByRoute);
    QTest::mouseClick(Child<QPushButton>("PreviewButton"), Qt::LeftButton);
    EXPECT_EQ(Text("PreviewLabel"),
              QString::fromUtf8("駅 7（2 路線）　下り 7 本　上り 2 本　距離: shape_dist_traveled"));
    // A date without trips of the route says so.
    calendar->setSelectedDate(QDate(2026, 12, 26));
    // The lists allow several ticks, so R1 has to be unticked before R2 can stand alone. R2 is
    // also taken out of the branch list, as it now serves as the main route.
    Child<QListWidget>("RouteList")->item(0)->setCheckState(Qt::Unchecked);
    Check("RouteList", "R2");
    Child<QListWidget>("BranchRouteList")->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(Child<QPushButton>("PreviewButton"), Qt::LeftButton);
    EXPECT_EQ(Text("PreviewLabel"), kFeed + QString::fromUtf8(": the chosen routes have no trip on 20261226"));
    // A date without trips fails in the preview but does not block OK, unlike a missing route.
    QTest::mouseClick(Child<QPushButton>("OKButton"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A good feed is loaded first, so the empty list and path afterwards prove that the failed load
// cleared the earlier feed.
TEST_F(FormGtfsImportTest, AFeedThatCannotBeReadIsSaidAndNothingIsOffered) {
    ASSERT_TRUE(form.LoadFeed(kFeed));
    EXPECT_FALSE(form.LoadFeed("/nonexistent/feed"));
    EXPECT_EQ(Text("FeedLabel"), QString::fromUtf8("/nonexistent/feed: no such feed (a zip archive or a folder of GTFS tables)"));
    EXPECT_EQ(Child<QListWidget>("RouteList")->count(), 0);
    EXPECT_TRUE(form.FeedPath().empty());
    form.show();
    QTest::mouseClick(Child<QPushButton>("OKButton"), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    // With neither feed nor route, the missing feed is what the user is told about.
    EXPECT_EQ(Text("PreviewLabel"), QString::fromUtf8("フィードを選んでください"));
}

}  // namespace
}  // namespace velmarik
