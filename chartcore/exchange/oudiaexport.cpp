/*
 * Flattens the model's lines into one station list, builds a node tree from it and turns the tree
 * into text. A train's times are written by position in that list, so the order of the entries
 * fixes the meaning of the EkiJikoku fields and must not change once the stations are out.
 * Counters gathered along the way become report lines. ExportFile runs Export and stores its text,
 * passing on the first error of either step.
 */
#include "chartcore/exchange/oudiaexport.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "chartcore/exchange/oudiafile.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "utilkit/wholefile.h"

namespace velmarik {

namespace {

// Writes the bytes as 00, blue, green, red, so pure red gives "000000FF". FromColorRef in the
// importer reads the same order.
std::string ColorRef(Color c) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "00%02X%02X%02X", c.b, c.g, c.r);
    return buf;
}

// "530", "1205", "71530": the hour without a leading zero, seconds only when not zero.
std::string TimeText(DateTime t) {
    char buf[16];
    // Midnight gives "000" and five seconds past it "00005", both long enough for ParseOuDiaTime
    // to read back.
    if (t.Second() != 0) std::snprintf(buf, sizeof buf, "%d%02d%02d", t.Hour(), t.Minute(), t.Second());
    else std::snprintf(buf, sizeof buf, "%d%02d", t.Hour(), t.Minute());
    return buf;
}

// One entry of the written station list.
struct Entry {
    std::string name;
    // Index into the model's line list; 0 is the main line. A change of this value between
    // neighbours marks a section end.
    int line = 0;
    // An index into the same entry list, or -1 for a station of its own and for a junction whose
    // name the main line lacks.
    int core = -1;   // a junction's main-line entry
    float distance = 0;
    bool twoRow = false;
    bool major = false;
};

}  // namespace

OuDiaExportResult OuDiaExport::Export(const ChartCoreInterface& core, double fAssumedSpeed) {
    OuDiaExportResult result;
    // Written as a negated comparison so that NaN is replaced too, along with zero and negative
    // speeds; the speed is a divisor below.
    if (!(fAssumedSpeed > 0)) fAssumedSpeed = 60.0;
    const LineList& lines = core.GetLineInfoList();
    if (lines.empty() || lines[0]->GetStationInfo().GetStationCount() == 0) {
        result.error = "the diagram has no stations";
        return result;
    }
    std::vector<Entry> entries;
    // Finds a main-line station's entry by name, so that a branch junction can point to it.
    std::map<std::string, int> mainIndex;
    auto own = [&](const StationItem& st, int l) {
        Entry e;
        e.name = st.Name();
        e.line = l;
        e.distance = st.Distance();
        e.twoRow = st.Arrival() && st.Departure();
        e.major = st.LnType() == LineType::ThickSolid || st.LnType() == LineType::ThickDot;
        return e;
    };
    // The main line goes first, so a junction's index points backwards. The importer accepts an
    // index only when it is smaller than the entry's own.
    const StationInfo& mainStations = lines[0]->GetStationInfo();
    for (int i = 0; i < mainStations.GetStationCount(); ++i) {
        mainIndex[mainStations.GetStationNames()[static_cast<std::size_t>(i)]] = static_cast<int>(entries.size());
        entries.push_back(own(*mainStations.GetStation(i), 0));
    }
    std::vector<std::size_t> sectionStarts{0};
    for (int l = 1; l < static_cast<int>(lines.size()); ++l) {
        const LineInfo& line = *lines[static_cast<std::size_t>(l)];
        sectionStarts.push_back(entries.size());
        auto junction = [&](const std::string& name, float distance) {
            Entry e;
            e.name = name;
            e.line = l;
            // The count test comes first because operator[] would insert a missing name with index
            // 0 and tie the junction to the first station.
            e.core = mainIndex.count(name) ? mainIndex[name] : -1;
            e.distance = distance;
            // Both entries of one physical station get the same row format and weight.
            if (e.core >= 0) {
                e.twoRow = entries[static_cast<std::size_t>(e.core)].twoRow;
                e.major = entries[static_cast<std::size_t>(e.core)].major;
            }
            entries.push_back(e);
        };
        // Start junction, own stations, end junction: distances then run on along the branch. With
        // a main line A, B, C and a branch from B to X, the list is A, B, C, B, X and the second B
        // has core 1.
        if (!line.StartStnName().empty()) junction(line.StartStnName(), line.StartDis());
        const StationInfo& st = line.GetStationInfo();
        for (int i = 0; i < st.GetStationCount(); ++i) entries.push_back(own(*st.GetStation(i), l));
        if (!line.EndStnName().empty()) junction(line.EndStnName(), line.EndDis());
    }

    oudia::Node root;
    root.Add("FileType", "OuDiaSecond.1.16");
    oudia::Node& rosen = root.AddChild("Rosen");
    rosen.Add("Rosenmei", lines[0]->Name());
    rosen.Add("KudariDiaAlias", "");
    rosen.Add("NoboriDiaAlias", "");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        oudia::Node& eki = rosen.AddChild("Eki");
        eki.Add("Ekimei", e.name);
        eki.Add("Ekijikokukeisiki", e.twoRow ? "Jikokukeisiki_Hatsuchaku" : "Jikokukeisiki_Hatsu");
        eki.Add("Ekikibo", e.major ? "Ekikibo_Syuyou" : "Ekikibo_Ippan");
        if (e.core >= 0) eki.Add("BrunchCoreEkiIndex", std::to_string(e.core));
        // The last entry before a branch line closes its section.
        const bool sectionEnd = i + 1 < entries.size() && entries[i + 1].line != e.line;
        if (sectionEnd) eki.Add("Kyoukaisen", "1");
        // Spacing makes sense only inside one line, as distances of different lines have no common
        // origin. At 60 km/h, 1.5 km gives 1.5 * 3600 / 60 = 90. A result of zero or less is left
        // out, and the reader then derives the spacing itself.
        if (!sectionEnd && i + 1 < entries.size()) {
            const double km = static_cast<double>(entries[i + 1].distance) - e.distance;
            const long seconds = std::lround(km * 3600.0 / fAssumedSpeed);
            if (seconds > 0) eki.Add("NextEkiDistance", std::to_string(seconds));
        }
    }
    int noLine = 0, unnamed = 0;
    // Kinds keep the order of the settings, because a train refers to its kind by number
    // (Syubetsu).
    for (const TrainTypeSetting* kind : core.dgSetting().GetTrainTypeSettings()) {
        oudia::Node& k = rosen.AddChild("Ressyasyubetsu");
        // The format refuses a kind without a name.
        if (kind->Type().empty()) ++unnamed;
        k.Add("Syubetsumei", kind->Type().empty() ? "(名称なし)" : kind->Type());
        k.Add("JikokuhyouMojiColor", ColorRef(kind->DrwColor()));
        k.Add("JikokuhyouFontIndex", "0");
        k.Add("DiagramSenColor", ColorRef(kind->DrwColor()));
        const LineType lt = kind->LnType();
        if (lt == LineType::NoLine) ++noLine;
        k.Add("DiagramSenStyle", lt == LineType::NarrowDot || lt == LineType::ThickDot ? "SenStyle_Hasen" : "SenStyle_Jissen");
        if (lt == LineType::ThickSolid || lt == LineType::ThickDot) k.Add("DiagramSenIsBold", "1");
        k.Add("StopMarkDrawType", kind->StpPsType() == StopPassType::CircleStopPass ? "EStopMarkDrawType_DrawOnStop"
                                                                                   : "EStopMarkDrawType_Nothing");
    }
    if (unnamed) result.report.push_back(std::to_string(unnamed) + " kind(s) without a name written as \"(名称なし)\"");
    if (noLine) result.report.push_back(std::to_string(noLine) + " kind(s) drawn without a line are written with a solid line");

    // This reference stays usable because rosen gets no further child; another AddChild on it
    // could move its children in memory.
    oudia::Node& dia = rosen.AddChild("Dia");
    dia.Add("DiaName", "基本");
    int opStops = 0, lostTypes = 0, lostFlags = 0;
    const int n = static_cast<int>(entries.size());
    for (const bool down : {true, false}) {
        oudia::Node& list = dia.AddChild(down ? "Kudari" : "Nobori");
        for (const auto& t : core.GetTrainInfo().GetTrains(down)) {
            oudia::Node& r = list.AddChild("Ressya");
            r.Add("Houkou", down ? "Kudari" : "Nobori");
            r.Add("Syubetsu", std::to_string(t->Type()));
            r.Add("Ressyabangou", t->ID());
            if (!t->Name().empty()) r.Add("Ressyamei", t->Name());
            if (t->NameNum() != 0) r.Add("Gousuu", std::to_string(t->NameNum()));
            // Counts a train once, however many of the three types differ from what the importer
            // assigns.
            if (t->PwType() != PowerType::NoPower || t->TrptType() != TransportationType::PassengerType ||
                t->OpDateType() != OperationDateType::EverydayOperation)
                ++lostTypes;
            if (t->ToOther_Begin() || t->ToOther_End() || t->ToOther_Middle()) ++lostFlags;
            // The lines the train runs on: a junction entry of a branch carries the train's time
            // only when the train runs onto that branch.
            std::map<int, bool> onLine{{0, true}};
            for (int l = 1; l < static_cast<int>(lines.size()); ++l)
                onLine[l] = core.FindTimetableItemInThisLine(*t, l);
            // Fields in travel order; the last served station shows its arrival.
            std::vector<int> served;
            // k counts in travel order, so an up train's field 0 is the last entry: with n = 5 it
            // is entry 4. served holds these k values in rising order.
            for (int k = 0; k < n; ++k) {
                const Entry& e = entries[static_cast<std::size_t>(down ? k : n - 1 - k)];
                if ((e.core < 0 || onLine[e.line]) && t->FindThisTimeTableItem(e.name)) served.push_back(k);
            }
            std::string fields;
            // Fields after the last served station are dropped. A train that serves nothing gets
            // -1 here and an empty field list.
            const int last = served.empty() ? -1 : served.back();
            std::size_t next = 0;
            for (int k = 0; k <= last; ++k) {
                if (k > 0) fields += ',';
                // An unserved position leaves just its comma. Served positions 1 and 3 give
                // ",1;530,,1;545/".
                if (next >= served.size() || served[next] != k) continue;
                ++next;
                const Entry& e = entries[static_cast<std::size_t>(down ? k : n - 1 - k)];
                const TimetableItem& item = *t->GetTimetableItem(e.name);
                // A passed station has one time at most, without a slash.
                if (item.IsPassage()) {
                    fields += item.Time().IsEmpty() ? "2" : "2;" + TimeText(item.Time());
                    continue;
                }
                if (item.IsOperationalStop()) ++opStops;
                if (item.Time().IsEmpty()) {
                    fields += "1";
                    continue;
                }
                // The item holds the departure and the stop length, so the arrival is their
                // difference: 5:32 with two minutes gives "1;530/532". A negative stop across
                // midnight works too: 0:01 minus -23:58 is 23:59.
                const TimeSpan stp = item.StpTime();
                const DateTime dep = item.Time();
                if (stp.Ticks() != 0) fields += "1;" + TimeText(dep - stp) + "/" + TimeText(dep);
                else if (k == last && served.size() > 1) fields += "1;" + TimeText(dep) + "/";
                else fields += "1;" + TimeText(dep);
            }
            r.Add("EkiJikoku", fields);
        }
    }
    if (opStops) result.report.push_back(std::to_string(opStops) + " operational stop(s) (運転停車) written as stops");
    if (lostTypes) result.report.push_back(std::to_string(lostTypes) + " train(s) with power, transport or operating-day types not held by the format");
    if (lostFlags) result.report.push_back(std::to_string(lostFlags) + " train(s) with through-running flags not held by the format");

    const int starthour = core.dgSetting().StartHour();
    // Hour 4 becomes "400", that is 4:00. These properties go to the trailing list so that they
    // come after the child nodes.
    rosen.AddTrailing("KitenJikoku", std::to_string(starthour) + "00");
    rosen.AddTrailing("DiagramDgrYZahyouKyoriDefault", "60");
    rosen.AddTrailing("Comment", "");

    // Adding a child to root can move the Rosen node in memory, so the rosen reference must not be
    // used from here on.
    oudia::Node& disp = root.AddChild("DispProp");
    const std::string font = "PointTextHeight=9;Facename=ＭＳ ゴシック";
    for (int i = 0; i < 8; ++i) disp.Add("JikokuhyouFont", font + (i == 1 || i == 3 ? ";Bold=1" : ""));
    disp.Add("JikokuhyouVFont", "PointTextHeight=9;Facename=@ＭＳ ゴシック");
    for (const char* key : {"DiaEkimeiFont", "DiaJikokuFont", "DiaRessyaFont", "CommentFont"}) disp.Add(key, font);
    disp.Add("DiaMojiColor", "00000000");
    disp.Add("DiaBackColor", "00FFFFFF");
    disp.Add("DiaRessyaColor", "00000000");
    disp.Add("DiaJikuColor", "00C0C0C0");
    disp.Add("EkimeiLength", "6");
    disp.Add("JikokuhyouRessyaWidth", "5");
    root.AddTrailing("FileTypeAppComment", "Velmarik");

    // The speed is reported because distances come back right only when read at the same speed.
    // This line is added to each successful export, so a report is no sign of failure; ok() tells
    // that.
    result.report.push_back("distances written as OuDiaSecond spacing (NextEkiDistance) at " +
                            std::to_string(static_cast<int>(std::lround(fAssumedSpeed))) + " km/h");
    int rosters = static_cast<int>(core.CarMgmtLib().CarMgmtInfo().GetCarManagementItems().size());
    if (rosters) result.report.push_back(std::to_string(rosters) + " vehicle roster(s) not held by the format");
    if (!core.ATrnInfo().GetTrackItems().empty() || !core.ATrnInfo().GetStationItems().empty())
        result.report.push_back("automatic-train settings (tracks, sidings, running times) not held by the format");
    result.report.push_back("not held by the format: station types and track-layout drawings, split/merge "
                            "information, timetable display settings");
    result.text = oudia::WriteUtf8(root);
    return result;
}

OuDiaExportResult OuDiaExport::ExportFile(const ChartCoreInterface& core, const std::string& path,
                                          double fAssumedSpeed) {
    OuDiaExportResult result = Export(core, fAssumedSpeed);
    if (!result.ok()) return result;
    std::string error;
    // On a write failure the text stays in the result, and the error alone shows that the file was
    // not written.
    if (!wholefile::WriteFileAtomically(path, result.text, error)) result.error = error;
    return result;
}

}  // namespace velmarik
