/*
 * Writes the settings, stations, lines and trains as nested elements and reads them back. An outer
 * record's GetXml opens its element, writes its fields and calls GetXml for the records below;
 * SetXml goes down the same way. Since reading goes by position, a field added, removed or moved
 * in one must be changed in the other, with a version test for documents that lack it. Trains are
 * the exception to the plain walk: their elements are gathered first, read on several threads and
 * then added in order.
 */
#include "chartcore/document/modelxml.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chartcore/document/xmlfields.h"
#include "utilkit/workthreads.h"

namespace velmarik::docxml {

namespace {

// Upper bounds handed to the EnumValue reads. The writers store an enumerator as its number
// without such a bound, so an enumerator added past one of these needs its constant moved too, and
// reordering enumerators would change the meaning of stored documents.
constexpr auto kMaxLineType = LineType::ThickDot;
constexpr auto kMaxStopPassType = StopPassType::CircleStopPass;
constexpr auto kMaxStopType = StopType::PassageType;
constexpr auto kMaxStationType = StationType::SwitchBackStationType;
constexpr auto kMaxPowerType = PowerType::DieselPower;
constexpr auto kMaxTransportationType = TransportationType::LocomotiveType;
constexpr auto kMaxOperationDateType = OperationDateType::SpDateNoOperation;

}  // namespace

// ---- Train kinds and settings ----

void GetXml(ElementWriter& w, const TrainTypeSetting& setting) {
    w.Open("列車種別明細");
    w.Text("列車種別名", setting.Type());
    w.ColorValue("描画色", setting.DrwColor());
    w.EnumValue("線種", setting.LnType());
    w.EnumValue("停車通過", setting.StpPsType());
    w.Close();
}

// Fields are set as they are read, so an exception partway leaves the earlier ones changed. The
// list reader below therefore fills a new record each time and keeps it only once it has been read
// completely.
void SetXml(pugi::xml_node element, TrainTypeSetting& setting) {
    ChildReader r(element);
    setting.SetType(r.Text("列車種別名"));
    setting.SetDrwColor(r.ColorValue("描画色"));
    setting.SetLnType(r.EnumValue("線種", kMaxLineType));
    setting.SetStpPsType(r.EnumValue("停車通過", kMaxStopPassType));
}

void GetXml(ElementWriter& w, const DiagramSetting& setting) {
    w.Open("ダイヤグラム設定");
    w.Int("何分目か", setting.Scale());
    w.Int("倍率", setting.Zoom());
    w.Int("開始時刻", setting.StartHour());
    w.Int("終了時刻", setting.EndHour());
    w.Bool("小さい列車番号", setting.bSmallTrnID());
    w.Bool("小さい停車記号の円", setting.bSmallStopCircle());
    w.Int("デフォルトの列車種別", setting.DefaultTrainType());
    w.Bool("車両運用の描画", setting.bCarMgmt());
    w.Open("列車種別");
    for (const TrainTypeSetting* kind : setting.GetTrainTypeSettings()) GetXml(w, *kind);
    w.Close();
    w.Close();
}

void SetXml(pugi::xml_node element, DiagramSetting& setting, float version) {
    ChildReader r(element);
    setting.SetScale(r.Int("何分目か"));
    setting.SetZoom(r.Int("倍率"));
    setting.SetStartHour(r.Int("開始時刻"));
    setting.SetEndHour(r.Int("終了時刻"));
    setting.SetbSmallTrnID(r.Bool("小さい列車番号"));
    // A version 2.1 document has no such element. The read must then be skipped, not just its
    // result ignored, because it would take the element that belongs to the next field; the flag
    // is set to false so that no earlier value survives.
    setting.SetbSmallStopCircle(version >= kVersionSmallCircle ? r.Bool("小さい停車記号の円") : false);
    setting.SetDefaultTrainType(r.Int("デフォルトの列車種別"));
    setting.SetbCarMgmt(r.Bool("車両運用の描画"));
    // Collected apart and handed over in one call, so a kind that cannot be read leaves the
    // setting's present kinds in place, though the fields above are already replaced.
    std::vector<TrainTypeSetting> kinds;
    ChildReader list(r.Next("列車種別"));
    while (!list.AtEnd()) {
        TrainTypeSetting kind;
        SetXml(list.Next("列車種別明細"), kind);
        kinds.push_back(std::move(kind));
    }
    setting.UpdateTrainTypeSetting(kinds);
}

void GetXml(ElementWriter& w, const TimetableSetting& setting) {
    w.Open("時刻表設定");
    w.Bool("運転停車表示タイプ", setting.OperationalStopType());
    w.Bool("秒表示タイプ", setting.SecondDisplayType());
    w.Close();
}

void SetXml(pugi::xml_node element, TimetableSetting& setting) {
    ChildReader r(element);
    setting.SetOperationalStopType(r.Bool("運転停車表示タイプ"));
    setting.SetSecondDisplayType(r.Bool("秒表示タイプ"));
}

// ---- Stations and lines ----

void GetXml(ElementWriter& w, const StationItem& station) {
    w.Open("駅明細");
    w.Text("駅名", station.Name());
    w.Float("距離", station.Distance());
    w.Bool("到着", station.Arrival());
    w.Bool("出発", station.Departure());
    w.EnumValue("線種", station.LnType());
    w.EnumValue("駅種別", station.StnType());
    w.Text("配線図のリンク先", station.LinkedDrawingPath());
    w.Close();
}

void SetXml(pugi::xml_node element, StationItem& station, float version) {
    ChildReader r(element);
    station.SetName(r.Text("駅名"));
    station.SetDistance(r.Float("距離"));
    station.SetArrival(r.Bool("到着"));
    station.SetDeparture(r.Bool("出発"));
    station.SetLnType(r.EnumValue("線種", kMaxLineType));
    station.SetStnType(r.EnumValue("駅種別", kMaxStationType));
    // The last field of the record, so skipping it for documents before 2.5 shifts nothing. The
    // station then keeps the path it came with, which for the list reader below is that of a new
    // StationItem.
    if (version >= kVersionDrawingPath) station.SetLinkedDrawingPath(r.Text("配線図のリンク先"));
}

// Does not empty the list first: stations already there stay, and their names count in the check
// for repeats.
void SetXml(pugi::xml_node element, StationInfo& stations, float version) {
    ChildReader list(element);
    while (!list.AtEnd()) {
        pugi::xml_node e = list.Next("駅明細");
        StationItem station;
        SetXml(e, station, version);
        // Checked before adding, because names are what stations are looked up by: GetXml of
        // LineInfo fetches each station through its name and would find the same one for both.
        if (stations.GetStationFromName(station.Name()) != nullptr) {
            Fail(e, "station name repeated", station.Name());
        }
        stations.AddStation(station);
    }
}

void GetXml(ElementWriter& w, const LineInfo& line) {
    w.Open("LineInfo");
    w.Text("名称", line.Name());
    w.Text("開始駅名", line.StartStnName());
    w.Text("終了駅名", line.EndStnName());
    w.Float("開始距離", line.StartDis());
    w.Float("終了距離", line.EndDis());
    w.Open("StationItems");
    const StationInfo& stations = line.GetStationInfo();
    // The order of the names is the order of the records, and reading adds the stations in that
    // order again. A name for which no station is found is left out.
    for (const std::string& name : stations.GetStationNames()) {
        if (const StationItem* station = stations.GetStationFromName(name)) GetXml(w, *station);
    }
    w.Close();
    w.Close();
}

void SetXml(pugi::xml_node element, LineInfo& line, float version) {
    ChildReader r(element);
    line.SetName(r.Text("名称"));
    line.SetStartStnName(r.Text("開始駅名"));
    line.SetEndStnName(r.Text("終了駅名"));
    line.SetStartDis(r.Float("開始距離"));
    line.SetEndDis(r.Float("終了距離"));
    // Reads straight into the line's own station list, so a failure there leaves the stations
    // before it added.
    SetXml(r.Next("StationItems"), line.GetStationInfo(), version);
}

// ---- Trains ----

void GetXml(ElementWriter& w, const TimetableItem& item) {
    w.Open("時刻明細");
    w.Text("駅名", item.StationName());
    w.Time("発車時刻", item.Time());
    w.Duration("停車時間", item.StpTime());
    w.EnumValue("停車種類", item.StpType());
    w.Close();
}

void SetXml(pugi::xml_node element, TimetableItem& item) {
    ChildReader r(element);
    // Read into locals in separate statements, since the order in which constructor arguments are
    // evaluated is not fixed and these reads must follow the order of the elements.
    std::string name = r.Text("駅名");
    const DateTime time = r.Time("発車時刻");
    const TimeSpan stpTime = r.Duration("停車時間");
    const StopType stpType = r.EnumValue("停車種類", kMaxStopType);
    item = TimetableItem(std::move(name), time, stpTime, stpType);
}

void GetXml(ElementWriter& w, const TrainItem& train) {
    w.Open("列車明細");
    w.Text("列車番号", train.ID());
    w.Text("列車名", train.Name());
    w.Int("列車号番号", train.NameNum());
    w.Int("列車種別", train.Type());
    w.EnumValue("動力種別", train.PwType());
    w.EnumValue("輸送種別", train.TrptType());
    w.EnumValue("運転日", train.OpDateType());
    w.Bool("他線へ直通_起点側", train.ToOther_Begin());
    w.Bool("他線へ直通_起点側_反転", train.ToOther_Begin_Reverse());
    w.Bool("他線へ直通_終点側", train.ToOther_End());
    // The end-side reverse flag has always been stored under the begin-side name; readers take
    // the two by position.
    w.Bool("他線へ直通_起点側_反転", train.ToOther_End_Reverse());
    w.Bool("他線へ直通_中間部", train.ToOther_Middle());
    w.Open("時刻表要素");
    // The map's key is not written; the reader makes it again from the station name inside each
    // entry.
    for (const auto& [name, item] : train.GetTimetables()) GetXml(w, item);
    w.Close();
    w.Close();
}

void SetXml(pugi::xml_node element, TrainItem& train, float version) {
    // Strictly after 2.1, unlike the other version tests in these readers, which include their
    // version. A 2.1 document goes from the begin-side flag straight to the end-side flag; a 2.3
    // document has a reverse flag after each. Without them both are set to false.
    const bool withReverse = version > kVersionReverseFlags;
    ChildReader r(element);
    train.SetID(r.Text("列車番号"));
    train.SetName(r.Text("列車名"));
    train.SetNameNum(r.Int("列車号番号"));
    train.SetType(r.Int("列車種別"));
    train.SetPwType(r.EnumValue("動力種別", kMaxPowerType));
    train.SetTrptType(r.EnumValue("輸送種別", kMaxTransportationType));
    train.SetOpDateType(r.EnumValue("運転日", kMaxOperationDateType));
    train.SetToOther_Begin(r.Bool("他線へ直通_起点側"));
    train.SetToOther_Begin_Reverse(withReverse ? r.Bool("他線へ直通_起点側_反転") : false);
    train.SetToOther_End(r.Bool("他線へ直通_終点側"));
    train.SetToOther_End_Reverse(withReverse ? r.Bool("他線へ直通_起点側_反転") : false);
    train.SetToOther_Middle(r.Bool("他線へ直通_中間部"));
    TimetableMap& entries = train.GetTimetables();
    entries.clear();
    pugi::xml_node container = r.Next("時刻表要素");
    // Sized once, so that neither the entries nor their index grow entry by entry.
    std::size_t count = 0;
    // Counts the child elements whatever their names; the number only sizes the map, and the loop
    // below does the reading.
    for (pugi::xml_node n = FirstElement(container); n; n = NextElement(n)) ++count;
    entries.reserve(count);
    ChildReader list(container);
    while (!list.AtEnd()) {
        pugi::xml_node e = list.Next("時刻明細");
        TimetableItem item;
        SetXml(e, item);
        // Copied out before the call below, which moves the item away.
        std::string key = item.StationName();
        // A repeated key is left as it was, for the message.
        if (!entries.insert(std::move(key), std::move(item))) Fail(e, "station repeated in the timetable", key);
    }
}

void GetXml(ElementWriter& w, const TrainInfo& trains) {
    w.Open("TrainItems");
    w.Open("TrainsDown");
    for (const auto& train : trains.GetTrains(true)) GetXml(w, *train);
    w.Close();
    w.Open("TrainsUp");
    for (const auto& train : trains.GetTrains(false)) GetXml(w, *train);
    w.Close();
    w.Close();
}

// Works in three steps: find the elements, read each into its own slot, then add the trains in
// order. Nothing is added before every element has been tried.
void ReadTrainList(pugi::xml_node container, TrainInfo& trains, bool bIsDown, float version,
                   const TrainListsApart* apart) {
    std::vector<pugi::xml_node> parsed;
    const std::vector<pugi::xml_node>* given = nullptr;
    if (apart) {
        // Both conditions show that the records were cut out of this very element: its name stands
        // at the recorded offset and nothing is left inside. If the up list fails here, the down
        // trains are already added; SetXml of TrainInfo empties both lists first, so reading again
        // in one piece does not double them.
        if (container.offset_debug() != (bIsDown ? apart->downOffset : apart->upOffset) || container.first_child())
            throw TrainListsMisplaced();
        given = bIsDown ? &apart->down : &apart->up;
    } else {
        // Gathered in a single pass because the reader moves from element to element, while the
        // threads need them by index.
        for (ChildReader list(container); !list.AtEnd();) parsed.push_back(list.Next("列車明細"));
    }
    const std::vector<pugi::xml_node>& elements = given ? *given : parsed;
    // Each train from its own element, on the threads (the document is only read); the list is
    // then filled in document order, and the first train in that order that cannot be read fails
    // the reading, as one pass over the trains would.
    const auto n = elements.size();
    // Both vectors get their full size before the threads start and never grow, and each call
    // touches only index k, so no lock is needed. Afterwards exactly one of the two slots is
    // filled for each train.
    std::vector<std::unique_ptr<TrainItem>> read(n);
    std::vector<std::exception_ptr> failed(n);
    workthreads::ForEach(0, static_cast<int>(n), [&](int i) {
        const auto k = static_cast<std::size_t>(i);
        // Nothing may leave the loop body as an exception; it is kept in its slot and thrown again
        // on the calling thread. The other trains are still read.
        try {
            auto train = std::make_unique<TrainItem>();
            SetXml(elements[k], *train, version);
            // The direction is not a field of the train's record; it follows from the list that
            // holds it.
            train->SetIsDown(bIsDown);
            read[k] = std::move(train);
        } catch (...) {
            failed[k] = std::current_exception();
        }
    });
    for (std::size_t k = 0; k < n; ++k) {
        // If trains 2 and 5 fail, trains 0 and 1 are added and the exception of train 2 is thrown,
        // whichever thread finished first.
        if (failed[k]) std::rethrow_exception(failed[k]);
        trains.AddTrain(bIsDown, std::move(read[k]));
    }
}

// Down comes before up, as GetXml writes them. The same `apart` serves both calls, and the
// direction flag picks the offset and the records.
void SetXml(pugi::xml_node element, TrainInfo& trains, float version, const TrainListsApart* apart) {
    trains.GetTrains(true).clear();
    trains.GetTrains(false).clear();
    ChildReader r(element);
    ReadTrainList(r.Next("TrainsDown"), trains, true, version, apart);
    ReadTrainList(r.Next("TrainsUp"), trains, false, version, apart);
}

}  // namespace velmarik::docxml
