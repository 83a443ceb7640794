/*
 * Runs the CSV import dialog against a core that has a real example diagram open. The import
 * happens in the dialog's constructor, so the tests look at the outcome directly after building
 * it: the added trains in the core, or the log that tells why it stopped.
 */
#include "chartcore/dialogs/formcsvtrainimport.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include "chartcore/facade/chartcoreinterface.h"
#include "support/fakes.h"

namespace velmarik {
namespace {

struct FormCSVTrainImportTest : ::testing::Test {
    FormCSVTrainImportTest() {
        core.SetPlatform(ChartCorePlatform{&messages, nullptr, nullptr, nullptr});
        // An expectation is used because the fatal kind returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(core.OnOpenFile(std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml"));
    }
    ChartCoreInterface core;
    testing::FakeMessageBox messages;
};

TEST_F(FormCSVTrainImportTest, ImportsOnOpeningAndTheCloseBoxCountsAsClose) {
    // The example diagram may bring trains of its own, so the import is measured as a difference
    // from this count.
    const int before = core.GetTrainInfo().GetTrainCount(false);
    FormCSVTrainImport form(core, std::string(VELMARIK_TEST_DATA) + "/csv_sjis_trailing_commas.csv", false);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("CSVインポート"));
    EXPECT_TRUE(form.IsImported());
    EXPECT_EQ(core.GetTrainInfo().GetTrainCount(false), before + 2);
    EXPECT_EQ(form.GetAddedTrainIDs(), (std::vector<std::string>{"9001M", "9003M"}));
    form.show();
    form.close();
    // Qt normally treats the close box as a rejection. Here the trains are already in the core by
    // then, so closing counts as accepting.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(FormCSVTrainImportTest, AStoppedImportShowsItsReasonLast) {
    FormCSVTrainImport form(core, std::string(VELMARIK_TEST_DATA) + "/csv_utf8.csv", true);
    EXPECT_FALSE(form.IsImported());
    auto* log = form.findChild<QListWidget*>("listBox1");
    ASSERT_NE(log, nullptr);
    ASSERT_GE(log->count(), 2);
    // The reason stands in the line before the last, and the last line is the selected one, so the
    // end of the log is in view.
    EXPECT_TRUE(log->item(log->count() - 2)->text().contains("UTF-8"));
    EXPECT_EQ(log->currentRow(), log->count() - 1);
}

}  // namespace
}  // namespace velmarik
