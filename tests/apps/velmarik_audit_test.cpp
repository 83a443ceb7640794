// Runs velmarik-audit as a program and checks its output and exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/programrun.h"

namespace {

namespace fs = std::filesystem;
using namespace velmarik::testing;

// The tests run the audit program as a child process, mostly through Audit(), and compare its exit
// code, stdout and stderr with what each subcommand promises. AuditJson() builds on Audit() and
// returns the parsed document for checks on single values. Write() puts inputs into the scratch
// folder, so that commands which save work on copies, while Example() names the bundled diagrams
// ready quoted for the command line. Exit codes carry much of the meaning: 0 for a finished run, 1
// for a generated train with conflicts, 2 for a wrong request, 3 for bad input and 4 for output
// that cannot be written.
class AuditTest : public ScratchFolderTest {
protected:
    AuditTest() : ScratchFolderTest("velmarik_audit_test_") {}

    // Only the program's path is quoted here; args reaches the command line as given, so paths in
    // it need their own quotes.
    Outcome Audit(const std::string& args) { return Run(std::string("'") + VELMARIK_AUDIT + "' " + args); }
    // Runs a command with --json; its stdout must be one JSON document.
    nlohmann::json AuditJson(const std::string& args, int expectedCode = 0) {
        Outcome r = Audit("--json " + args);
        // EXPECT rather than ASSERT, since the fatal macros return without a value and do not
        // compile in a function that returns one. A caller therefore goes on with whatever was
        // parsed.
        EXPECT_EQ(r.code, expectedCode) << args << "\n" << r.err;
        // The last argument turns exceptions off: text that is not JSON gives a discarded value,
        // which the next check reports with the first 500 bytes of the output.
        nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << args << ": not JSON:\n" << r.out.substr(0, 500);
        return j;
    }
    // Binary mode keeps CR LF and Shift-JIS bytes exactly as the test spells them. The stream is a
    // temporary, so the file is closed before the path is returned.
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The result includes the single quotes, so it fits into a command but not into Slurp() or a
    // filesystem call; tests that read an example build the plain path themselves.
    static std::string Example(const std::string& name) {
        return std::string("'") + VELMARIK_SOURCE_DIR + "/examples/" + name + "'";
    }
};

TEST_F(AuditTest, HelpVersionAndUsageErrors) {
    Outcome help = Audit("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("analyse"), std::string::npos);
    EXPECT_NE(help.out.find("import-csv"), std::string::npos);
    Outcome version = Audit("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find("velmarik-audit "), std::string::npos);
    // No subcommand, an unknown one, an unknown option, a missing argument.
    const std::string ex = Example("velmarik_main_line.xml");
    // The elements must share one type for the list to be deduced, hence std::string around the
    // bare words. A station or train name that the example lacks counts as a wrong request (2),
    // not as a bad document (3).
    for (const std::string& args : {std::string(), std::string("frobnicate"), "analyse --no-such-option " + ex,
                                    std::string("trip"), "rush " + ex + " --morning 6:00-7:00",
                                    "analyse " + ex + " --central 無い駅", "express " + ex + " --train 無い列車",
                                    "--json stops " + ex + " --train 無い列車"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Audit(args).code, 2);
    }
}

TEST_F(AuditTest, AnalyseTheBundledExamplePrintsTotalDetailsAndComments) {
    Outcome r = Audit("analyse --progress " + Example("velmarik_main_line.xml"));
    ASSERT_EQ(r.code, 0) << r.err;
    // A result of 0 means the text starts with the total; a match further down would not do.
    EXPECT_EQ(r.out.rfind("総合スコア：", 0), 0u);
    EXPECT_NE(r.out.find("点"), std::string::npos);
    for (const char* s : {"詳細", "<列車交差分析>", "問題なし", "<混雑時間分析>", "<優等列車分析>", "<乗車機会速度分析>",
                          "<停車時間分析>", "コメント"})
        EXPECT_NE(r.out.find(s), std::string::npos) << s;
    // The progress texts of the run went to stderr, in the order of the run.
    const auto crossing = r.err.find("列車交差分析中...過接近");
    const auto rush = r.err.find("混雑時間分析中...");
    const auto stops = r.err.find("停車時間分析中...");
    // The three presence checks must come before the comparisons: npos is the largest value, so a
    // missing later text would otherwise still count as coming after the earlier one.
    ASSERT_NE(crossing, std::string::npos);
    ASSERT_NE(rush, std::string::npos);
    ASSERT_NE(stops, std::string::npos);
    EXPECT_LT(crossing, rush);
    EXPECT_LT(rush, stops);
    EXPECT_NE(r.err.find("乗車機会速度分析中...["), std::string::npos);
}

TEST_F(AuditTest, AnalyseJsonAgreesWithTheText) {
    Outcome text = Audit("analyse " + Example("velmarik_main_line.xml"));
    Outcome json = Audit("analyse --json " + Example("velmarik_main_line.xml"));
    ASSERT_EQ(json.code, 0) << json.err;
    // This searches the raw text, so it relies on the single space after the colon. The pattern is
    // 9 characters long, which is why atoi starts at at + 9; it stops at the first character that
    // is not a digit.
    const auto at = json.out.find("\"total\": ");
    ASSERT_NE(at, std::string::npos);
    const int total = std::atoi(json.out.c_str() + at + 9);
    // The total comes from the JSON run and is looked up in the separate text run, so the two
    // outputs check each other without a fixed score in the test.
    EXPECT_NE(text.out.find("総合スコア： " + std::to_string(total) + "点"), std::string::npos);
    for (const char* key : {"\"partialScores\"", "\"pairs\"", "\"connectionTimes\"", "\"stopTime\"", "\"items\""})
        EXPECT_NE(json.out.find(key), std::string::npos) << key;
}

// The thread count changes nothing of the result: the JSON (every pair, sum and score) and the
// text of one thread and of several are the same bytes, and so are the progress texts.
TEST_F(AuditTest, AnalyseGivesTheSameBytesOnOneThreadAndOnMany) {
    const std::string ex = Example("velmarik_main_line.xml");
    for (const char* mode : {"--json", "--progress"}) {
        SCOPED_TRACE(mode);
        // The run on one thread is the reference for its mode. A failure ends the test here,
        // because comparing against the output of a failed run would prove nothing.
        Outcome one = Audit(std::string(mode) + " --threads 1 analyse " + ex);
        ASSERT_EQ(one.code, 0) << one.err;
        for (const char* threads : {"4", "16"}) {
            Outcome many = Audit(std::string(mode) + " --threads " + threads + " analyse " + ex);
            ASSERT_EQ(many.code, 0) << many.err;
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing both complete outputs;
            // the thread count is shown instead. The stderr texts below go through EXPECT_EQ,
            // which shows the difference.
            EXPECT_TRUE(one.out == many.out) << threads;
            EXPECT_EQ(one.err, many.err) << threads;
        }
    }
    // Zero threads is refused as a wrong request, not taken as a wish for a default.
    EXPECT_EQ(Audit("--threads 0 analyse " + ex).code, 2);
}

TEST_F(AuditTest, CrossingFindingsGateTheHarlemLine) {
    // Findings are a result, not a failure: the run exits with 0 although the crossing findings
    // bring the total down to 0 points.
    Outcome r = Audit("analyse " + Example("mnr_harlem.xml"));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("総合スコア： 0点"), std::string::npos);
    EXPECT_NE(r.out.find("ヶ所発生"), std::string::npos);
    EXPECT_NE(r.out.find("このままでは、ダイヤ通りの運行ができません"), std::string::npos);
}

TEST_F(AuditTest, BadDocumentsNameTheFileAndExitWithThree) {
    const fs::path notXml = Write("notxml.xml", "this is not a diagram\n");
    // Slurp() needs the path without quotes, so Example() is not used. Cutting the text at half
    // its length leaves the root element open.
    const std::string good = Slurp(std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml");
    const fs::path truncated = Write("truncated.xml", good.substr(0, good.size() / 2));
    // This one is well-formed XML, so it gets past the parser and has to be refused for what its
    // root lacks.
    const fs::path wrongValue = Write("empty_root.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Velmarik>\n</Velmarik>\n");
    struct Case {
        std::string path, expect;
    } cases[] = {
        {(dir_ / "missing.xml").string(), "no such file"},
        {notXml.string(), "notxml.xml:2: not well-formed XML"},
        {truncated.string(), "truncated.xml:"},  // with the line where it breaks off
        {wrongValue.string(), "empty_root.xml"},
        {dir_.string(), "is a folder"},
    };
    for (const Case& c : cases) {
        // Three subcommands meet each of the five paths, so the refusal has to be the same
        // whichever command opens the document.
        for (const char* cmd : {"analyse", "validate", "crossing"}) {
            SCOPED_TRACE(c.path + " " + cmd);
            Outcome r = Audit(std::string(cmd) + " '" + c.path + "'");
            EXPECT_EQ(r.code, 3);
            EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
            // A refused document must leave stdout empty, so that a script cannot take half a
            // result for a whole one. validate is exempt and may print there.
            EXPECT_TRUE(r.out.empty() || std::string(cmd) == "validate") << r.out;
        }
    }
}

TEST_F(AuditTest, ImportCsvReportsBadFieldsAndNeverTouchesTheInput) {
    const std::string original = Slurp(std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml");
    // The import works on a copy in the scratch folder, as --in-place would otherwise be aimed at
    // the bundled example.
    const fs::path doc = Write("diagram.xml", original);
    // Line 6 holds a time with both separators.
    const fs::path bad = Write("bad.csv",
                               "種別,,普通\r\n番号,,9001M\r\n名前,,\r\n号,,\r\n中岡,,600\r\n宮谷,,6:02-30\r\n");
    Outcome r = Audit("import-csv --encoding utf-8 '" + doc.string() + "' '" + bad.string() + "' --in-place");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("3列目：6:02-30は：および－の両方を含んでいます"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("bad.csv:6: import stopped"), std::string::npos) << r.err;  // the line of the field
    // --in-place was given, yet the bytes are unchanged: an import that stops part way must not
    // save what it had read until then.
    EXPECT_EQ(Slurp(doc), original);
    // A signed time is refused with its line and column; blanks around a field are no fault.
    const fs::path signedTime =
        Write("signed.csv", "種別,,普通,普通\r\n番号,,9001M,9002M\r\n名前,,\r\n号,,\r\n中岡,,  600,610\r\n宮谷,,605 ,+615\r\n");
    r = Audit("import-csv --encoding utf-8 '" + doc.string() + "' '" + signedTime.string() + "' --in-place");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("6行目4列目：+615は時刻ではありません"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("signed.csv:6: import stopped: 6行目4列目：+615"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(doc), original);

    const fs::path good = Write("good.csv", "種別,,普通\r\n番号,,9001M\r\n名前,,\r\n号,,\r\n中岡,,600\r\n宮谷,,605\r\n");
    // Without -o or --in-place the import is shown, not saved.
    r = Audit("import-csv --encoding utf-8 '" + doc.string() + "' '" + good.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("時刻情報の追加が終了しました"), std::string::npos);
    EXPECT_EQ(Slurp(doc), original);
    // With -o the result goes to the new file, which then holds the train.
    const fs::path out = dir_ / "out.xml";
    // The result has to land in out.xml while the input stays byte for byte the same. The two
    // imports below depend on this file, because it already holds train 9001M.
    r = Audit("import-csv --encoding utf-8 '" + doc.string() + "' '" + good.string() + "' -o '" + out.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Slurp(doc), original);
    Outcome count = Audit("--json validate '" + out.string() + "'");
    // 121 is the example's own down trains plus the imported one.
    EXPECT_NE(count.out.find("\"downTrains\": 121"), std::string::npos) << count.out;
    // Importing the same number again: the question is answered No unless told otherwise.
    r = Audit("import-csv --encoding utf-8 '" + out.string() + "' '" + good.string() + "' --in-place");
    // Without the option the second import of 9001M is refused, and the message names the option
    // that would allow it.
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("--take-over-existing"), std::string::npos);
    // The same command with the option goes through. The question about the existing number is
    // still printed on stdout, so the log shows what was answered.
    r = Audit("import-csv --encoding utf-8 --take-over-existing '" + out.string() + "' '" + good.string() + "' --in-place");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("列車番号9001Mは時刻表上に存在します"), std::string::npos);
}

TEST_F(AuditTest, CountConvertAndAnalysesRun) {
    const std::string ex = Example("velmarik_main_line.xml");
    Outcome count = Audit("count " + ex + " --line 0 --station 中岡");
    EXPECT_EQ(count.code, 0) << count.err;
    EXPECT_NE(count.out.find("1,"), std::string::npos);
    // The line exists but the station does not, which makes it a wrong request.
    EXPECT_EQ(Audit("count " + ex + " --line 0 --station 無い駅").code, 2);

    const fs::path converted = dir_ / "converted.xml";
    EXPECT_EQ(Audit("convert " + ex + " -o '" + converted.string() + "'").code, 0);
    // Validating the converted file proves that the program can read back what it wrote.
    EXPECT_EQ(Audit("validate '" + converted.string() + "'").code, 0);

    Outcome trip = Audit("trip " + ex + " 中岡 小野");
    EXPECT_EQ(trip.code, 0) << trip.err;
    EXPECT_NE(trip.out.find("乗車機会数 : "), std::string::npos);
    Outcome same = Audit("trip " + ex + " 中岡 中岡");
    // Two equal stations form no trip, so this is refused as a wrong request although the document
    // and the name are good.
    EXPECT_EQ(same.code, 2);
    EXPECT_NE(same.err.find("同じ駅が指定されています"), std::string::npos);
    EXPECT_LT(same.err.find("同じ駅が指定されています"), same.err.find("分析が実施できない駅間が指定されました"));

    EXPECT_EQ(Audit("stops " + ex).code, 0);
    Outcome express = Audit("express " + ex);
    EXPECT_EQ(express.code, 0);
    EXPECT_NE(express.out.find("<表定速度>"), std::string::npos);
    EXPECT_EQ(Audit("chance-speed " + ex + " 中岡").code, 0);
    EXPECT_EQ(Audit("rush " + ex).code, 0);
    EXPECT_EQ(Audit("rush --rural " + ex).code, 2);  // no high-school station given
    // The value is a station name, an equals sign and two times split by a slash. This is the
    // previous command with the missing station supplied, so 2 turns into 0.
    EXPECT_EQ(Audit("rush --rural --high-school 中岡=7:40/16:00 " + ex).code, 0);
    // Generation from the example's settings, added to a copy only with -o.
    const fs::path generated = dir_ / "generated.xml";
    // At 12:00 with --consider-others the run has to end without conflicts, which is what exit
    // code 0 says; conflicts would give 1.
    Outcome gen = Audit("generate " + ex + " --time 12:00 --consider-others --id 9999M -o '" + generated.string() + "'");
    EXPECT_EQ(gen.code, 0) << gen.err;
    EXPECT_NE(gen.out.find("9999M"), std::string::npos);
    EXPECT_NE(gen.out.find("completed"), std::string::npos);
    // Generation adds one down train to the copy, so the count is the same 121 as after importing
    // one train.
    EXPECT_NE(Audit("--json validate '" + generated.string() + "'").out.find("\"downTrains\": 121"), std::string::npos);
    EXPECT_EQ(Audit("generate " + ex + " --kind 無い種別").code, 2);
    Outcome harlemExpress = Audit("crossing --json " + Example("mnr_harlem.xml"));
    EXPECT_EQ(harlemExpress.code, 0);
    EXPECT_NE(harlemExpress.out.find("\"tooNear\""), std::string::npos);
}

}  // namespace

namespace {

TEST_F(AuditTest, OutputThatCannotBeWrittenIsNotASuccess) {
    // Writes to /dev/full fail as on a full disk. Platforms without that device skip the test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The command is built by hand because stdout has to go to the device, while stderr goes to a
    // file that can be read afterwards.
    const std::string cmd = std::string("'") + VELMARIK_AUDIT + "' crossing " + Example("velmarik_main_line.xml") +
                            " >/dev/full 2>'" + (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code. WEXITSTATUS means something only after
    // a normal exit, so that has to be asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    // Buffered output may fail only when it is flushed, so the program has to look at the stream
    // after its last write before it reports success.
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_NE(Slurp(dir_ / "err.txt").find("standard output"), std::string::npos);
}

TEST_F(AuditTest, ImportCsvIgnoresTrailingCommasAndNamesASurplusField) {
    const fs::path doc = Write("diagram.xml", Slurp(std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml"));
    // A spreadsheet export: a trailing comma on every line.
    const fs::path trailing =
        Write("trailing.csv", "種別,,普通,\r\n番号,,9001M,\r\n名前,,,\r\n号,,,\r\n中岡,,600,\r\n宮谷,,605,\r\n");
    // Every line ends in an empty fourth field, even the number line, so that column stands for no
    // train and must not stop the import.
    Outcome r = Audit("import-csv --encoding utf-8 '" + doc.string() + "' '" + trailing.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("時刻情報の追加が終了しました"), std::string::npos) << r.out;
    // A time right of the last train is named with its line and column.
    const fs::path surplus = Write("surplus.csv", "種別,,普通\r\n番号,,9001M\r\n名前,,\r\n号,,\r\n中岡,,600,601\r\n");
    r = Audit("import-csv --encoding utf-8 '" + doc.string() + "' '" + surplus.string() + "'");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("surplus.csv:5: import stopped: 5行目：4列目：601に当たる列車がありません"), std::string::npos)
        << r.err;
}

TEST_F(AuditTest, ImportCsvInTheWrongEncodingSaysWhichToGive) {
    const fs::path doc = Write("diagram.xml", Slurp(std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml"));
    const std::string utf8 = "種別,,普通\r\n番号,,9001M\r\n名前,,\r\n号,,\r\n中岡,,600\r\n";
    const fs::path u = Write("utf8.csv", utf8);
    // No encoding is given and the UTF-8 file is refused, so the default is a different one; the
    // message has to name the option that helps.
    Outcome r = Audit("import-csv '" + doc.string() + "' '" + u.string() + "'");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("--encoding utf-8"), std::string::npos) << r.err;
    // Shift-JIS bytes read as UTF-8: the first line already holds them.
    const fs::path sjis = Write("sjis.csv", "\x8e\xed\x95\xca,,\x95\x81\x92\xca\r\n");
    r = Audit("import-csv --encoding utf-8 '" + doc.string() + "' '" + sjis.string() + "'");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("sjis.csv:1: not UTF-8"), std::string::npos) << r.err;
    // The encoding is refused before any finding about a field is printed.
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST_F(AuditTest, CountWritesTheExportFormat) {
    const fs::path out = dir_ / "count.csv";
    Outcome r = Audit("count " + Example("velmarik_main_line.xml") + " --line 0 --station 中岡 -o '" + out.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = Slurp(out);
    // Asserted because back() on an empty string below would be undefined.
    ASSERT_FALSE(bytes.empty());
    // Shift-JIS (普通 is 95 81 92 CA), CR LF between lines and no line break after the last one,
    // no header: the first field is the row number.
    EXPECT_NE(bytes.find("\x95\x81\x92\xca"), std::string::npos);
    // The Shift-JIS match alone would not exclude mixed output, so the UTF-8 form of the same word
    // must be absent too.
    EXPECT_EQ(bytes.find("\xe6\x99\xae"), std::string::npos);  // 普 in UTF-8
    EXPECT_EQ(bytes.rfind("1,", 0), 0u);
    EXPECT_NE(bytes.find("\r\n2,"), std::string::npos);
    EXPECT_NE(bytes.back(), '\n');
    // Each LF must directly follow a CR, as in "1,...\r\n2,...". The check on i keeps bytes[i - 1]
    // inside the string when the file starts with LF.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        ASSERT_GT(i, 0u);
        ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at " << i;
    }
}

TEST_F(AuditTest, JsonOfEveryCommandParsesAndIsComplete) {
    const std::string main = Example("velmarik_main_line.xml"), harlem = Example("mnr_harlem.xml");
    for (const std::string& ex : {main, harlem}) {
        // Stations are given as # and a number, so the same arguments suit both documents. They
        // are quoted because a shell takes # at the start of a word for a comment.
        for (const std::string& args :
             {"analyse " + ex, "analyse --rural --high-school '#3' " + ex, "crossing " + ex, "stops " + ex,
              "trip " + ex + " '#0' '#5'", "chance-speed " + ex + " '#1' --as start", "rush " + ex,
              "rush --rural --high-school '#1' --high-school '#4=7:30/16:00' " + ex, "count " + ex + " --line 0 --station '#0'",
              "validate " + ex}) {
            SCOPED_TRACE(args);
            // The returned document is dropped: AuditJson() itself checks for exit code 0 and for
            // valid JSON.
            AuditJson(args);
        }
    }
    // The total analysis of the example: its points add up to the total, every ordered pair of
    // stations has its figures, every express train its route.
    nlohmann::json total = AuditJson("analyse " + main);
    int points = 0;
    for (const auto& [name, part] : total["partialScores"].items()) points += part["points"].get<int>();
    EXPECT_EQ(points, total["total"].get<int>());
    const std::size_t n = AuditJson("validate " + main)["stations"].get<std::size_t>();
    // With n stations each has n - 1 possible destinations, and both directions count: 3 stations
    // would give 6 pairs.
    EXPECT_EQ(total["ridingChance"]["pairs"].size(), n * (n - 1));
    for (const auto& kind : total["express"]["detail"]["kinds"]) {
        // The count and the list are separate fields of the JSON, so a shortened list would show
        // here as a difference.
        for (const auto& t : kind["trains"]) EXPECT_EQ(t["routeStations"].size(), t["routeStationCount"].get<std::size_t>());
    }
    EXPECT_TRUE(total["crossing"]["tooNear"].is_array());

    // Harlem: the total's crossing findings are the crossing analysis' own, list by list.
    nlohmann::json gated = AuditJson("analyse " + harlem), crossing = AuditJson("crossing " + harlem);
    // The Harlem findings hold the total back, so it reports itself as not analysed, yet the
    // crossing part has to be complete and equal to the separate command's.
    EXPECT_FALSE(gated["analysed"].get<bool>());
    EXPECT_EQ(gated["crossing"]["count"], crossing["count"]);
    for (const char* list : {"tooNear", "incorrectSiding", "incorrectExchange"}) EXPECT_EQ(gated["crossing"][list], crossing[list]) << list;
    // --train narrows the lists of trains.
    nlohmann::json stops = AuditJson("stops " + main + " --train 1007M");
    // Asserted before the element is read, since index 0 of an empty list would be out of range.
    ASSERT_EQ(stops["trains"].size(), 1u);
    EXPECT_EQ(stops["trains"][0]["id"], "1007M");
    EXPECT_GT(stops["trains"][0]["itemCount"].get<int>(), 0);
}

TEST_F(AuditTest, GenerateReportsConflictingTrainsAndKeepsThemOut) {
    // A local at 6:00 without holding for the others meets them on the single track.
    const std::string ex = Example("velmarik_main_line.xml");
    const fs::path out = dir_ / "out.xml";
    Outcome r = Audit("generate " + ex + " --time 6:00 --id 9999M -o '" + out.string() + "'");
    // Code 1 keeps a finished train with conflicts apart from refused requests (2) and bad input
    // (3).
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("completed, conflicting"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("作成した列車は他の列車と競合しています"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  不正交換 "), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("--allow-conflicts"), std::string::npos) << r.err;
    // This has to be checked before the run with --allow-conflicts, which writes to the same path.
    EXPECT_FALSE(fs::exists(out));
    // The same request without -o, so the conflicts are reported even when nothing is to be saved.
    // Exit code 1 has to be passed as expected.
    nlohmann::json j = AuditJson("generate " + ex + " --time 6:00 --id 9999M", 1);
    // In JSON the result stays "completed"; the conflict is told by clean and the list of
    // conflicts, where the text output joins both in one phrase.
    EXPECT_EQ(j["result"], "completed");
    EXPECT_FALSE(j["clean"].get<bool>());
    ASSERT_FALSE(j["conflicts"].empty());
    EXPECT_EQ(j["conflicts"][0]["kind"], "incorrectExchange");
    EXPECT_TRUE(j["written"].is_null());
    r = Audit("generate " + ex + " --time 6:00 --id 9999M --allow-conflicts -o '" + out.string() + "'");
    // --allow-conflicts permits writing but does not hide the conflict: the file gains the train
    // and the code is still 1.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(Audit("--json validate '" + out.string() + "'").out.find("\"downTrains\": 121"), std::string::npos);
    // Held for the others, the same train is clean.
    nlohmann::json held = AuditJson("generate " + ex + " --time 6:00 --id 9999M --consider-others");
    // Only --consider-others differs from the conflicting request, and AuditJson() has already
    // required exit code 0 instead of 1.
    EXPECT_TRUE(held["clean"].get<bool>());
    EXPECT_TRUE(held["conflicts"].empty());
}

TEST_F(AuditTest, GenerateReportsSettingsThatDoNotLead) {
    // The Harlem line has no automatic-train settings for its trains.
    Outcome r = Audit("generate " + Example("mnr_harlem.xml"));
    // The command line is in order; it is the document's settings that cannot produce a train,
    // hence 3 and not 2.
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("do not lead from"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
