/*
 * Checks that diagrams survive the way from file bytes through the XML tree into the model and
 * back, and that input which cannot be read is refused with a useful error. Most tests load a data
 * file or write a model to bytes, parse those bytes again, change single elements of the tree and
 * read it into a fresh DiagramContent. The helpers at the top carry this path: LoadInto goes from
 * file to model, SavedBytes from model to bytes, and Reparsed from model to a tree that may be
 * edited. Failures are expected as DocumentReadError, whose path, value, reason, line and file are
 * compared.
 */
#include "chartcore/document/diagramdocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "utilkit/wholefile.h"
#include "chartcore/document/documentwriter.h"
#include "chartcore/document/xmlfields.h"
#include "utilkit/workthreads.h"

namespace velmarik {
namespace {

std::string DataPath(const std::string& name) { return std::string(VELMARIK_TEST_DATA) + "/" + name; }

// A file that cannot be read is reported without ending the test; the function still returns
// whatever `bytes` holds, and the caller goes on with that.
std::string FileBytes(const std::string& path) {
    std::string bytes, error;
    EXPECT_TRUE(wholefile::ReadWholeFile(path, bytes, error)) << error;
    return bytes;
}

// The XML tree lives only inside this function, so what a test looks at afterwards comes from the
// model alone.
void LoadInto(const std::string& path, DiagramContent& content) {
    pugi::xml_document doc;
    diagramdocument::LoadFile(path, doc);
    diagramdocument::Read(doc, content);
}

// The file bytes of a diagram. Every way of making them (the UTF-8 text of the DOM encoded as a
// whole, the DOM's file bytes, and the model's, which saving uses) must agree.
std::string SavedBytes(const DiagramContent& content) {
    // The tree is built once and used for the first two ways; the third skips it and writes
    // straight from the model's parts. The first result is the reference for the other two, and it
    // is what callers get.
    auto doc = diagramdocument::Build(content.Parts());
    std::string bytes, direct, fromModel, error;
    EXPECT_TRUE(diagramdocument::EncodeForFile(diagramdocument::ToText(*doc), bytes, error)) << error;
    EXPECT_TRUE(diagramdocument::FileBytes(*doc, direct, error)) << error;
    EXPECT_TRUE(diagramdocument::FileBytes(content.Parts(), fromModel, error)) << error;
    EXPECT_EQ(direct, bytes);
    EXPECT_EQ(fromModel, bytes);
    return bytes;
}

// The document the writer makes of a diagram, parsed again, for tests that change it.
std::unique_ptr<pugi::xml_document> Reparsed(const DiagramContent& content) {
    // The document is held by pointer because a pugi document cannot be copied. Each call parses
    // afresh, so a test may damage its tree without touching the model or the tree of another
    // case.
    auto doc = std::make_unique<pugi::xml_document>();
    diagramdocument::LoadBytes(SavedBytes(content), *doc);
    return doc;
}

// Every element below `node` with the name, in document order.
std::vector<pugi::xml_node> All(pugi::xml_node node, const char* name) {
    // The nodes are collected before anything is done to them, so callers may remove the found
    // elements while going through the vector. The starting node itself is not tested against the
    // name.
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::string(n.name()) == name) found.push_back(n);
        // The element goes into the result before its descendants, and these before its next
        // sibling. Callers rely on this order when they pick an element by index.
        for (pugi::xml_node d : All(n, name)) found.push_back(d);
    }
    return found;
}

// Child elements and separate text nodes are removed first, so nothing of the old content is left
// beside the new text. With an empty text the element stays in place but has no value, which is
// different from a missing element.
void SetText(pugi::xml_node e, const char* text) {
    while (e.first_child()) e.remove_child(e.first_child());
    e.text().set(text);  // a parsed element holds its text itself
}

// `i` counts within the trains of one direction, not over both. `at` throws for a position that
// does not exist, so a train that was not read ends the test with an exception.
const TrainItem& Train(const DiagramContent& c, bool down, int i) { return *c.trains.GetTrains(down).at(i); }

class RichDocument : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the file is loaded again each time
    // and no test sees the changes of another.
    void SetUp() override { LoadInto(DataPath("rich_v25.xml"), rich); }
    DiagramContent rich;
};

TEST_F(RichDocument, SavesBackByteIdentical) {
    // Comparing whole files also covers what the model does not hold, such as indentation, line
    // ends, element order and the way numbers are written.
    EXPECT_EQ(SavedBytes(rich), FileBytes(DataPath("rich_v25.xml")));
}

// The example diagrams, as the writer made them.
const std::vector<std::pair<std::string, int>> kExamples = {
    {std::string(VELMARIK_SOURCE_DIR) + "/examples/mnr_harlem.xml", 113},
    {std::string(VELMARIK_SOURCE_DIR) + "/examples/velmarik_main_line.xml", 120},
};

TEST(ExampleDocument, SavesBackByteIdentical) {
    for (const auto& [path, downTrains] : kExamples) {
        SCOPED_TRACE(path);
        DiagramContent content;
        LoadInto(path, content);
        // The fixed count stands beside the byte comparison to tie the result to the expected
        // content of the file: 113 down trains in one example and 120 in the other.
        EXPECT_EQ(content.trains.GetTrainCount(true), downTrains);
        EXPECT_EQ(SavedBytes(content), FileBytes(path));
    }
}

// The trains are read on the threads: the same diagram as on one thread, and where several
// trains cannot be read, the first of them in the document is the one reported.
TEST(ExampleDocument, TrainsReadOnThreadsAsOnOneThread) {
    // The last example is the one with 120 down trains, enough for more than one thread to have
    // work.
    const std::string path = kExamples.back().first;
    DiagramContent onThreads;
    LoadInto(path, onThreads);
    DiagramContent onOne;
    {
        // The limit object lives only inside this block, around the second load; the first load
        // and the failing read further down are outside it.
        workthreads::ThreadLimit one(1);
        LoadInto(path, onOne);
    }
    // The two models are compared through their saved bytes, which covers every field that is
    // written without listing the fields here.
    EXPECT_EQ(SavedBytes(onThreads), SavedBytes(onOne));

    auto doc = Reparsed(onThreads);
    const std::vector<pugi::xml_node> numbers = All(doc->document_element(), "列車号番号");
    // The test stops here if there are too few trains, because the indexes 90 and 30 are used
    // directly below.
    ASSERT_GT(numbers.size(), 100u);
    // Two trains far apart are spoiled with different values. A thread may reach number 90 before
    // number 30, yet the error has to be the one from number 30, with the value "y".
    SetText(numbers[90], "x");
    SetText(numbers[30], "y");
    DiagramContent content;
    try {
        diagramdocument::Read(*doc, content);
        ADD_FAILURE() << "read did not fail";
    } catch (const DocumentReadError& e) {
        // Element paths count from 1 and the vector from 0, so numbers[30] belongs to the 31st
        // train.
        EXPECT_NE(e.Error().path.find("/列車明細[31]/列車号番号"), std::string::npos) << e.Error().path;
        EXPECT_EQ(e.Error().value, "y");
    }
}

// Reading sets up every train's start and stop stations for all trains at once; each must come
// out as the train's own set-up makes it. The fixtures hold trains on branches, on loops and
// across chained junctions.
TEST(ExampleDocument, TrainsSetUpTogetherAsEachOnItsOwn) {
    std::vector<std::string> paths = {DataPath("rich_v25.xml"), DataPath("old_layout.xml"),
                                      DataPath("crossing_main_train_off_branch.xml"),
                                      DataPath("crossing_chained_branches.xml"),
                                      DataPath("departures_where_trains_run.xml"),
                                      DataPath("trip_same_station_change.xml")};
    for (const auto& example : kExamples) paths.push_back(example.first);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        DiagramContent content;
        LoadInto(path, content);
        int onBranches = 0;
        for (bool down : {true, false}) {
            for (const auto& train : content.trains.GetTrains(down)) {
                // The set-up is repeated on a copy. The train in the model keeps the result of the
                // common set-up, which is the other side of the comparison.
                TrainItem alone = *train;
                // The copied results are cleared first, so that what is compared was worked out
                // here and not carried over from the common set-up.
                alone.ClearAllStSpStnInfo();
                alone.SetupStartStopStationsInfo(content.lines);
                const StartStopStationsInfo& a = alone.GetStartStopStationsInfo();
                const StartStopStationsInfo& b = train->GetStartStopStationsInfo();
                SCOPED_TRACE(train->ID());
                EXPECT_EQ(b.StartStnName(), a.StartStnName());
                EXPECT_EQ(b.EndStnName(), a.EndStnName());
                EXPECT_EQ(b.MiddleStartStnName(), a.MiddleStartStnName());
                EXPECT_EQ(b.MiddleEndStnName(), a.MiddleEndStnName());
                EXPECT_EQ(b.IsMidnightTrain(), a.IsMidnightTrain());
                EXPECT_TRUE(b.ToOtherStnNameDic() == a.ToOtherStnNameDic());
                EXPECT_TRUE(b.FromOtherStnNameDic() == a.FromOtherStnNameDic());
                if (!a.ToOtherStnNameDic().empty() || !a.FromOtherStnNameDic().empty()) ++onBranches;
            }
        }
        // Two empty dictionaries are equal too. These files must therefore have at least one train
        // with an entry in them, or the comparison above would say nothing about branches.
        if (path.find("crossing_") != std::string::npos) {
            EXPECT_GT(onBranches, 0);
        }
    }
}

TEST_F(RichDocument, ReadsLinesAndStations) {
    EXPECT_FLOAT_EQ(rich.version, 2.5f);
    ASSERT_EQ(rich.lines.size(), 3u);
    EXPECT_TRUE(rich.lines[0]->IsMainLine());
    EXPECT_FALSE(rich.lines[1]->IsMainLine());
    const LineInfo& branch = *rich.lines[1];
    EXPECT_EQ(branch.Name(), "支線&連絡線");
    EXPECT_EQ(branch.StartStnName(), "中央");
    // The branch has no station at its far end: the name is empty and the distance is 1e7. Both
    // have to be read as they stand and not be taken for errors.
    EXPECT_EQ(branch.EndStnName(), "");
    EXPECT_EQ(branch.EndDis(), 1e7f);
    EXPECT_EQ(rich.lines[2]->Name(), "");
    // A line with neither a name nor stations is still a line and keeps its place, so the count of
    // three above includes it.
    EXPECT_EQ(rich.lines[2]->GetStationInfo().GetStationCount(), 0);

    const StationInfo& main = rich.lines[0]->GetStationInfo();
    EXPECT_EQ(main.GetStationNames(), (std::vector<std::string>{"港町", "中央", "北台", "山手"}));
    const StationItem& minato = *main.GetStationFromName("港町");
    EXPECT_EQ(minato.LinkedDrawingPath(), "C:\\配線図\\港町.png");
    EXPECT_EQ(minato.LnType(), LineType::ThickSolid);
    const StationItem& yamate = *main.GetStationFromName("山手");
    EXPECT_EQ(yamate.Distance(), 25.75f);
    EXPECT_TRUE(yamate.Arrival());
    EXPECT_FALSE(yamate.Departure());
    EXPECT_EQ(yamate.LnType(), LineType::NoLine);
    EXPECT_EQ(yamate.StnType(), StationType::SwitchBackStationType);
    // The comparison is exact on purpose. Near 4 neighbouring floats are about 0.00000048 apart,
    // so 4.000001 is two steps away from 4, and a reader that kept only a few decimals would lose
    // the difference.
    EXPECT_EQ(branch.GetStationInfo().GetStationFromName("谷の下")->Distance(), 4.000001f);
}

TEST_F(RichDocument, ReadsTrainsWithEntriesAndFlags) {
    ASSERT_EQ(rich.trains.GetTrainCount(true), 2);
    ASSERT_EQ(rich.trains.GetTrainCount(false), 2);
    EXPECT_TRUE(Train(rich, true, 1).IsDown());
    EXPECT_FALSE(Train(rich, false, 0).IsDown());

    const TrainItem& ltd = Train(rich, true, 1);
    EXPECT_EQ(ltd.ID(), "3001D");
    EXPECT_EQ(ltd.Name(), "特急\U0001F684ひかり<臨>");  // held by no code page: a character reference
    EXPECT_EQ(ltd.NameNum(), 3);
    EXPECT_EQ(ltd.PwType(), PowerType::DieselPower);
    EXPECT_EQ(ltd.TrptType(), TransportationType::LocomotiveType);
    EXPECT_EQ(ltd.OpDateType(), OperationDateType::SpDateNoOperation);
    // The two reverse flags share one element name and are told apart by position.
    EXPECT_TRUE(ltd.ToOther_Begin());
    EXPECT_TRUE(ltd.ToOther_Begin_Reverse());
    EXPECT_TRUE(ltd.ToOther_End());
    EXPECT_FALSE(ltd.ToOther_End_Reverse());
    EXPECT_TRUE(ltd.ToOther_Middle());
    const TrainItem& rapid = Train(rich, false, 0);
    // This train is the opposite of the one above: the begin flag is off and the end flag is on.
    // Reading the two elements in the wrong order would show in both trains.
    EXPECT_FALSE(rapid.ToOther_Begin_Reverse());
    EXPECT_TRUE(rapid.ToOther_End_Reverse());

    // A stop across midnight keeps its negative stop time; passing entries with and without a time.
    const TimetableItem& end = *ltd.GetTimetableItem("山手");
    EXPECT_EQ(end.Time(), DateTime::OnReferenceDay(0, 1, 0));
    // The time 0:01 less the stop time of -23:58 gives 23:59, so the train stands for two minutes
    // across midnight. The sign must survive; turning the value positive or adding a day would
    // change the diagram.
    EXPECT_EQ(end.StpTime(), -TimeSpan(23, 58, 0));
    EXPECT_TRUE(ltd.GetTimetableItem("中央")->IsPassage());
    EXPECT_EQ(ltd.GetTimetableItem("中央")->Time(), DateTime::OnReferenceDay(23, 55, 10));
    EXPECT_TRUE(ltd.GetTimetableItem("北台")->IsPassage());
    // A passing entry without a time must be empty and not 0:00, which is a real time of day.
    EXPECT_TRUE(ltd.GetTimetableItem("北台")->Time().IsEmpty());
    EXPECT_EQ(rapid.GetTimetableItem("中央")->StpTime(), TimeSpan(0, 0, 0, 0, 500));

    // Entries keep the document's order.
    std::vector<std::string> order;
    // The comparison walks the entries as they are stored. Looking them up by name, as above,
    // would not notice a changed order.
    for (const auto& [name, item] : Train(rich, true, 0).GetTimetables()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"港町", "中央", "丘の上", "谷の下"}));

    // Empty texts the model can hold come back empty.
    const TrainItem& blank = Train(rich, false, 1);
    EXPECT_EQ(blank.ID(), "");
    EXPECT_EQ(blank.Name(), "");
    EXPECT_EQ(blank.NameNum(), -1);
    EXPECT_EQ(blank.GetTimetableCount(), 0);

    // Derived start and stop stations are computed from the lines just read.
    EXPECT_EQ(Train(rich, true, 0).GetStartStopStationsInfo().StartStnName(), "港町");
}

TEST_F(RichDocument, ReadsSettings) {
    const DiagramSetting& dg = rich.dgsetting;
    EXPECT_EQ(dg.Scale(), 30);
    EXPECT_EQ(dg.Zoom(), 150);
    EXPECT_EQ(dg.StartHour(), 4);
    // Hours may run past 24. The value must come back as 26 and not be wrapped to 2, which would
    // put the end before the start hour of 4.
    EXPECT_EQ(dg.EndHour(), 26);
    EXPECT_TRUE(dg.bSmallTrnID());
    EXPECT_TRUE(dg.bSmallStopCircle());
    EXPECT_EQ(dg.DefaultTrainType(), 1);
    EXPECT_TRUE(dg.bCarMgmt());
    // The third kind has an empty name and still counts as a kind; dropping it would also take
    // away the settings read from index 2 below.
    EXPECT_EQ(dg.GetTrainTypes(), (std::vector<std::string>{"普通", "快速～①", ""}));
    const TrainTypeSetting& kind = *dg.GetTrainTypeSettings()[2];
    EXPECT_EQ(kind.DrwColor(), Color::FromArgb(128, 0, 128, 255));
    EXPECT_EQ(kind.LnType(), LineType::ThickDot);
    EXPECT_EQ(kind.StpPsType(), StopPassType::CircleStopPass);
    EXPECT_FALSE(rich.tmsetting.OperationalStopType());
    EXPECT_TRUE(rich.tmsetting.SecondDisplayType());
}

TEST_F(RichDocument, ReadsAutomaticTrainSettingsRostersAndSplitMerge) {
    const AutomaticTrainInfo& a = rich.autotraininfo;
    ASSERT_EQ(a.GetDownTrainItems().size(), 1u);
    ASSERT_EQ(a.GetUpTrainItems().size(), 2u);
    // A leg is looked up by its two station names joined with a hyphen, in the order of travel.
    const AutomaticTimeItem* leg = a.GetDownTrainItems()[0].GetAutoTimes().find("中央-北台");
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->ReqTime(), TimeSpan(0, 2, 30));
    EXPECT_EQ(leg->StpTime(), TimeSpan(0, 1, 0));
    // An item without any legs is kept, so the second up item exists and its list is empty.
    EXPECT_EQ(a.GetUpTrainItems()[1].GetAutoTimes().size(), 0u);
    ASSERT_EQ(a.GetTrackItems().size(), 2u);
    EXPECT_EQ(a.GetTrackItems()[1], AutomaticTrackItem("港町", "中央", 4));
    ASSERT_EQ(a.GetStationItems().size(), 2u);
    EXPECT_EQ(*a.GetStationItems().find("中央"), AutomaticStationItem("中央", true, false));
    EXPECT_EQ(*a.GetStationItems().find("北台"), AutomaticStationItem("北台", false, true));

    const auto& rosters = rich.carmgmt.GetCarManagementItems();
    ASSERT_EQ(rosters.size(), 2u);
    EXPECT_EQ(rosters[0].CarMgmtNumber(), "[車両運用1]");
    EXPECT_EQ(rosters[0].GetTrainIDs(), (std::vector<std::string>{"101M", "102M"}));
    // The roster index is rebuilt after reading.
    EXPECT_EQ(rich.carmgmt.GetCarManagementItemIndex("3001D付1"), 1);

    const TrainSplitMergeItem* sm = rich.splitmerge.GetTrainSplitMergeItem("3001D");
    ASSERT_NE(sm, nullptr);
    // The start and end names are two lists read side by side: the first sub-consist runs from 港町
    // to 中央, the second from 中央 to 山手.
    EXPECT_EQ(sm->GetStartStnNames(), (std::vector<std::string>{"港町", "中央"}));
    EXPECT_EQ(sm->GetEndStnNames(), (std::vector<std::string>{"中央", "山手"}));
}

// Each version reads only the elements it had; the elements of later versions are taken out of
// the current document, so a reader that skipped the wrong positions would misread or fail.
TEST_F(RichDocument, VersionRules) {
    struct Case {
        const char* version;
        // The first three flags say which elements stay in the document for that version, and the
        // last whether the split/merge section is there and read. The same flags are the expected
        // values after reading.
        bool hasReverse, hasCircle, hasDrawingPath, readsSplitMerge;
    };
    const Case cases[] = {
        {"2.0", false, false, false, false},
        {"2.1", false, false, false, true},
        {"2.3", true, true, false, true},
        {"2.5", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The removals below cannot be undone, so each version starts from a newly parsed document
        // of the current layout.
        auto doc = Reparsed(rich);
        pugi::xml_node root = doc->document_element();
        SetText(root.child("Version"), c.version);
        if (!c.hasCircle) {
            for (auto e : All(root, "小さい停車記号の円")) e.parent().remove_child(e);
        }
        if (!c.hasReverse) {
            // Both reverse flags go with this one name, since the flag for the end side uses the
            // same element name as the one for the begin side.
            for (auto e : All(root, "他線へ直通_起点側_反転")) e.parent().remove_child(e);
        }
        if (!c.hasDrawingPath) {
            for (auto e : All(root, "配線図のリンク先")) e.parent().remove_child(e);
        }
        if (!c.readsSplitMerge) root.remove_child("TrainSplitMerge");

        DiagramContent read;
        // An entry that is not in the document is put in first. It tells a section that was
        // emptied or replaced from one that was never touched.
        read.splitmerge.AddNewItem("old", "A", "B");
        // The parts refer to the members of `read`, so what the reader stores through them is
        // looked up in `read` below.
        DiagramParts parts = read.Parts();
        std::optional<float> version = diagramdocument::ReadCurrentLayout(*doc, parts);
        ASSERT_TRUE(version.has_value());
        EXPECT_FLOAT_EQ(*version, std::stof(c.version));

        const TrainItem& ltd = Train(read, true, 1);
        EXPECT_EQ(ltd.ToOther_Begin_Reverse(), c.hasReverse);
        EXPECT_TRUE(ltd.ToOther_End());
        EXPECT_TRUE(ltd.ToOther_Middle());
        EXPECT_EQ(Train(read, false, 0).ToOther_End_Reverse(), c.hasReverse);
        EXPECT_EQ(read.dgsetting.bSmallStopCircle(), c.hasCircle);
        EXPECT_EQ(read.dgsetting.DefaultTrainType(), 1);
        const StationItem& minato = *read.lines[0]->GetStationInfo().GetStationFromName("港町");
        // Where the version has no such element the path comes back empty, and reading does not
        // fail because of it.
        EXPECT_EQ(minato.LinkedDrawingPath(), c.hasDrawingPath ? "C:\\配線図\\港町.png" : "");
        EXPECT_EQ(minato.StnType(), StationType::NormalStationType);
        // Up to 2.0 the split/merge information is emptied, later it is read.
        EXPECT_EQ(read.splitmerge.GetTrainSplitMergeItem("old"), nullptr);
        EXPECT_EQ(read.splitmerge.GetTrainSplitMergeItem("3001D") != nullptr, c.readsSplitMerge);
        EXPECT_EQ(read.carmgmt.GetCarManagementItems().size(), 2u);
    }
}

TEST_F(RichDocument, ContainerAsFirstChildIsNotTheCurrentLayout) {
    auto doc = Reparsed(rich);
    pugi::xml_node version = doc->document_element().child("Version");
    // The text is cleared before the child is added, so the element is a pure container and holds
    // no version number.
    SetText(version, "");
    version.append_child("時刻表設定");
    DiagramContent untouched;
    untouched.tmsetting.SetSecondDisplayType(true);
    DiagramParts parts = untouched.Parts();
    // A layout that is not the current one is answered with an empty optional and not with an
    // exception. The decision has to fall before anything is stored, so the model still has no
    // lines afterwards.
    EXPECT_FALSE(diagramdocument::ReadCurrentLayout(*doc, parts).has_value());
    EXPECT_TRUE(untouched.tmsetting.SecondDisplayType());
    EXPECT_TRUE(untouched.lines.empty());
}

TEST(OldLayout, ReadsSingleLineWithOffsetAndUpTrainsFirst) {
    DiagramContent content;
    // The entry is there before the load so that the model has split/merge information which this
    // layout does not bring itself.
    content.splitmerge.AddNewItem("kept", "A", "B");
    LoadInto(DataPath("old_layout.xml"), content);
    EXPECT_FLOAT_EQ(content.version, 1.0f);
    EXPECT_FALSE(content.hasSplitMerge);
    ASSERT_EQ(content.lines.size(), 1u);
    const LineInfo& main = *content.lines[0];
    EXPECT_EQ(main.Name(), "本線");
    EXPECT_TRUE(main.IsMainLine());
    const StationInfo& st = main.GetStationInfo();
    EXPECT_EQ(st.GetStationNames(), (std::vector<std::string>{"東浜", "西岡", "南台"}));
    // The distances come out with the offset of the line included, so the first station stands at
    // 10 and not at 0.
    EXPECT_EQ(st.GetStationFromName("東浜")->Distance(), 10.0f);
    EXPECT_EQ(st.GetStationFromName("西岡")->Distance(), 15.5f);
    EXPECT_EQ(st.GetStationFromName("南台")->LinkedDrawingPath(), "");
    EXPECT_FALSE(content.dgsetting.bSmallStopCircle());
    EXPECT_EQ(content.dgsetting.Scale(), 20);
    EXPECT_TRUE(content.tmsetting.SecondDisplayType());
    EXPECT_EQ(content.autotraininfo.GetTrackItems().size(), 1u);

    // The order of the two directions in the file does not matter for the model: each train goes
    // into the list of its own direction, so both are found at position 0.
    ASSERT_EQ(content.trains.GetTrainCount(false), 1);
    ASSERT_EQ(content.trains.GetTrainCount(true), 1);
    const TrainItem& up = Train(content, false, 0);
    EXPECT_EQ(up.ID(), "2M");
    EXPECT_FALSE(up.IsDown());
    EXPECT_TRUE(up.ToOther_End());
    EXPECT_FALSE(up.ToOther_End_Reverse());
    EXPECT_EQ(up.GetStartStopStationsInfo().StartStnName(), "東浜");
    EXPECT_EQ(Train(content, true, 0).ID(), "1M");
    EXPECT_EQ(content.carmgmt.GetCarManagementItems().at(0).GetTrainIDs(),
              (std::vector<std::string>{"1M", "2M"}));

    // The older layout leaves the split/merge information alone.
    DiagramContent model;
    model.splitmerge.AddNewItem("kept", "A", "B");
    // The model starts without lines, so the one line counted below has come over from `content`.
    diagramdocument::MoveInto(content, model.Parts());
    EXPECT_NE(model.splitmerge.GetTrainSplitMergeItem("kept"), nullptr);
    EXPECT_EQ(model.lines.size(), 1u);
}

TEST_F(RichDocument, EmptyDiagramWritesAndReadsBack) {
    DiagramContent empty;
    // One line is the least a diagram may have; a document without any is refused with "no line",
    // as the failure cases further down show.
    empty.lines.push_back(std::make_unique<LineInfo>());
    DiagramContent back;
    auto doc = Reparsed(empty);
    diagramdocument::Read(*doc, back);
    EXPECT_EQ(back.lines.size(), 1u);
    EXPECT_EQ(back.trains.GetTrainCount(true), 0);
    // Writing what was read gives the same bytes again, so the round trip adds no default values
    // that were not in the first file.
    EXPECT_EQ(SavedBytes(back), SavedBytes(empty));
}

// ---- Failures ----

struct FailureCase {
    const char* name;
    // Each case damages one thing in a document that is otherwise good, so the reported error can
    // only come from that change.
    std::function<void(pugi::xml_node root)> spoil;
    const char* path;    // expected in the error's element path
    const char* reason;  // expected in the reason
};

TEST_F(RichDocument, ReadingFailuresNameElementAndValue) {
    // The down trains come first in the document, so the first match is the train the expected
    // path calls /TrainsDown/列車明細[1].
    auto firstTrain = [](pugi::xml_node root) { return All(root, "列車明細").at(0); };
    const FailureCase cases[] = {
        {"train without timetable container",
         [&](pugi::xml_node r) { firstTrain(r).remove_child("時刻表要素"); },
         "/TrainsDown/列車明細[1]/時刻表要素", "element missing"},
        {"empty integer", [](pugi::xml_node r) { SetText(All(r, "何分目か").at(0), ""); }, "/何分目か",
         "no value"},
        {"empty station name allowed, empty distance not",
         [](pugi::xml_node r) { SetText(All(r, "距離").at(1), ""); }, "/駅明細[2]/距離", "no value"},
        {"integer that does not parse", [](pugi::xml_node r) { SetText(All(r, "倍率").at(0), "1O0"); },
         "/倍率", "not an integer"},
        {"integer too large", [](pugi::xml_node r) { SetText(All(r, "列車号番号").at(0), "99999999999999999999"); },
         "/列車号番号", "not an integer"},
        {"float that does not parse", [](pugi::xml_node r) { SetText(All(r, "開始距離").at(0), "1,5"); },
         "/開始距離", "not a number"},
        {"bool", [](pugi::xml_node r) { SetText(All(r, "到着").at(0), "yes"); }, "/到着", "True or False"},
        {"date-time", [](pugi::xml_node r) { SetText(All(r, "発車時刻").at(0), "2009/13/01 6:05:00"); },
         "/発車時刻", "date and time"},
        {"duration", [](pugi::xml_node r) { SetText(All(r, "停車時間").at(0), "00:61:00"); }, "/停車時間",
         "duration"},
        {"colour", [](pugi::xml_node r) { SetText(All(r, "描画色").at(0), "255-0-0"); }, "/描画色", "colour"},
        {"stop kind the model does not know", [](pugi::xml_node r) { SetText(All(r, "停車種類").at(0), "3"); },
         "/停車種類", "out of range"},
        {"negative line type", [](pugi::xml_node r) { SetText(All(r, "線種").at(0), "-1"); }, "/線種",
         "out of range"},
        {"two entries for one station",
         [](pugi::xml_node r) {
             // The first down train has four timetable entries, so the copy appended at the end is
             // the fifth, and the error names that one and not the original.
             pugi::xml_node list = All(r, "時刻表要素").at(0);
             list.append_copy(list.first_child());
         },
         "/時刻明細[5]", "station repeated"},
        {"two split/merge entries for one train",
         [](pugi::xml_node r) {
             // The copy lands behind the single entry of the section, hence the index 2 in the
             // expected path.
             pugi::xml_node list = All(r, "分割併合情報").at(0);
             list.append_copy(list.first_child());
         },
         "/TrainSplitMergeItem[2]", "train repeated"},
        {"two stations of one name on a line",
         [](pugi::xml_node r) { SetText(All(r, "駅名").at(3), "港町"); }, "/StationItems/駅明細[2]",
         "station name repeated"},
        {"two legs with one key",
         [](pugi::xml_node r) {
             // The first item has two legs, so the repeated one is the third. As with the
             // stations, the later of two equal keys is reported.
             pugi::xml_node legs = All(r, "時刻要素情報").at(0);
             legs.append_copy(legs.first_child());
         },
         "/時刻要素情報[3]", "leg repeated"},
        {"no line", [](pugi::xml_node r) { r.child("Lines").remove_children(); }, "/Velmarik/Lines",
         "no line"},
        {"missing last section", [](pugi::xml_node r) { r.remove_child("TrainSplitMerge"); },
         "/Velmarik/TrainSplitMerge", "element missing"},
        {"empty section", [](pugi::xml_node r) { r.child("CarManagement").remove_children(); },
         "/CarManagement/車両運用情報", "element missing"},
        {"text that is not Unicode",
         [](pugi::xml_node r) { SetText(All(r, "列車名").at(1), "\xED\xA0\x80"); }, "/列車名", "Unicode"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Reparsed(rich);
        c.spoil(doc->document_element());
        DiagramContent content;
        try {
            diagramdocument::Read(*doc, content);
            // This line is reached only if nothing was thrown. An exception of another type is not
            // caught below, and GoogleTest then reports the test as failed.
            ADD_FAILURE() << "read did not fail";
        } catch (const DocumentReadError& e) {
            // Path and reason are searched for a part of the text, so the cases give only the end
            // of a path or the telling words of a reason.
            EXPECT_NE(e.Error().path.find(c.path), std::string::npos) << e.Error().path;
            EXPECT_NE(e.Error().reason.find(c.reason), std::string::npos) << e.Error().reason;
        }
    }
}

TEST(DocumentBytes, UnreadableInputFailsWithReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The bytes 81 20 are a lead byte followed by a space, which is no trail byte. The reference
    // &#55296; is D800 in hexadecimal, the first surrogate, which is not a character on its own
    // although the XML around it is well-formed.
    const Case cases[] = {
        {"not XML", "this is not a diagram", "not well-formed"},
        {"cut off", "<?xml version=\"1.0\" encoding=\"shift-jis\"?>\r\n<Velmarik>\r\n  <Version>2.5", "not well-formed"},
        {"empty file", "", "not well-formed"},
        {"invalid CP932 bytes", "<Velmarik><Version>\x81\x20</Version></Velmarik>", "CP932"},
        {"root without children", "<Velmarik />", "element missing"},
        {"version not a number", "<Velmarik><Version>two</Version></Velmarik>", "element missing"},
        {"reference to a surrogate",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><Velmarik><Version>2.5</Version><DiagramSetting>"
         "<ダイヤグラム設定><何分目か>1</何分目か><倍率>1</倍率><開始時刻>1</開始時刻><終了時刻>1</終了時刻>"
         "<a>True</a><b>True</b><c>1</c><d>True</d><列車種別><列車種別明細><列車種別名>&#55296;</列車種別名>"
         "</列車種別明細></列車種別></ダイヤグラム設定></DiagramSetting></Velmarik>",
         "not valid Unicode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            pugi::xml_document doc;
            // Loading and reading share one try block, because some inputs already fail while
            // being parsed and others only when their elements are looked for.
            diagramdocument::LoadBytes(c.bytes, doc);
            DiagramContent content;
            diagramdocument::Read(doc, content);
            ADD_FAILURE() << "read did not fail";
        } catch (const DocumentReadError& e) {
            EXPECT_NE(e.Error().reason.find(c.reason), std::string::npos) << e.Error().reason;
        }
    }
}

// A failure names the line of the file: where the XML breaks off, where the bytes stop being
// CP932, or where the element that fails to read starts.
TEST(DocumentBytes, FailuresNameTheLine) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"shift-jis\"?>\r\n<Velmarik>\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int line;
    };
    const Case cases[] = {
        {"tags that do not match", head + "  <Version>2.5</Version>\r\n  <a>\r\n  </b>\r\n</Velmarik>\r\n", 5},
        {"bytes that are not CP932", head + "\n\r  <Version>\x82\xa0\x81\x20</Version>", 5},
        {"element that does not read",
         head + "\r\n  <Version>2.5</Version>\n  <Diagram>\r\n  <Setting>\r\n  </Setting>\r\n</Diagram>\r</Velmarik>", 6},
        {"element that does not read, UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Velmarik>\n<Version>2.5</Version>\n<D><設定>\n<何分目か>x</何分目か>"
         "</設定></D>\n</Velmarik>",
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        docxml::LineIndex lines;
        try {
            pugi::xml_document doc;
            // The index is filled while the bytes are loaded and then handed to the reader,
            // because the parsed elements alone do not tell on which line they start. Each case
            // has an index of its own.
            diagramdocument::LoadBytes(c.bytes, doc, &lines);
            DiagramContent content;
            diagramdocument::Read(doc, content, lines);
            ADD_FAILURE() << "read did not fail";
        } catch (const DocumentReadError& e) {
            EXPECT_EQ(e.Error().line, c.line) << e.Error().Describe();
        }
    }
}

TEST(DocumentBytes, DeepNestingFailsWithoutCrash) {
    // At this depth a function that called itself once for every level could use up the stack, so
    // neither parsing nor reading may depend on the nesting being shallow.
    constexpr int depth = 200000;
    std::string bytes;
    for (int i = 0; i < depth; ++i) bytes += "<a>";
    for (int i = 0; i < depth; ++i) bytes += "</a>";
    pugi::xml_document doc;
    // The tags match, so loading has to succeed; it stands outside the expected throw, and only
    // the reading may refuse the document.
    diagramdocument::LoadBytes(bytes, doc);
    DiagramContent content;
    EXPECT_THROW(diagramdocument::Read(doc, content), DocumentReadError);
}

TEST(DocumentBytes, MissingFileNamesTheFile) {
    const std::string path = DataPath("no_such_file.xml");
    pugi::xml_document doc;
    try {
        diagramdocument::LoadFile(path, doc);
        ADD_FAILURE() << "load did not fail";
    } catch (const DocumentReadError& e) {
        // The path is kept in a field of its own and also has to appear in the text made for the
        // user.
        EXPECT_EQ(e.Error().file, path);
        EXPECT_NE(e.Error().Describe().find(path), std::string::npos);
    }
}

TEST(DocumentBytes, Utf8DeclaredDocumentIsReadAsUtf8) {
    DiagramContent content;
    // The same call loads the CP932 files, so the encoding is taken from the file itself and the
    // caller does not have to name it.
    LoadInto(DataPath("utf8_declared.xml"), content);
    EXPECT_EQ(content.lines.at(0)->Name(), "本線");
    EXPECT_EQ(content.trains.GetTrain(true, 0)->Name(), "ひかり");
}

// Characters without a CP932 form, and those whose CP932 form reads back as another character,
// are written as character references, so they survive a save.
TEST(DocumentText, CharactersOutsideCp932Survive) {
    DiagramContent content;
    content.lines.push_back(std::make_unique<LineInfo>());
    // The name mixes both sorts of character: the euro sign and the train symbol have no CP932
    // form, while the yen sign and the wave dash have one that does not lead back to them.
    content.lines[0]->SetName("€線¥〜\U0001F684");
    auto train = std::make_unique<TrainItem>();
    // An XML parser turns a literal CR LF into a single LF, so the CR survives only if it is
    // written in another form. The angle brackets and the ampersand would be taken for markup if
    // they were written plainly.
    train->SetName("a\r\nb\tc\x01<&>");
    content.trains.AddTrain(true, std::move(train));
    const std::string bytes = SavedBytes(content);
    EXPECT_NE(bytes.find("&#8364;"), std::string::npos);
    EXPECT_NE(bytes.find("&#165;"), std::string::npos);
    // 128644 is 1F684 in hexadecimal: the character is written as one reference and not as two for
    // the halves of a UTF-16 pair.
    EXPECT_NE(bytes.find("&#128644;"), std::string::npos);
    pugi::xml_document doc;
    diagramdocument::LoadBytes(bytes, doc);
    DiagramContent back;
    diagramdocument::Read(doc, back);
    EXPECT_EQ(back.lines[0]->Name(), "€線¥〜\U0001F684");
    EXPECT_EQ(back.trains.GetTrain(true, 0)->Name(), "a\r\nb\tc\x01<&>");
}

}  // namespace
}  // namespace velmarik
