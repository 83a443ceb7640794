#include "chartcore/document/modelxml.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chartcore/document/xmlfields.h"

namespace velmarik::docxml {

namespace {

constexpr auto kMaxLineType = LineType::ThickDot;
constexpr auto kMaxStopPassType = StopPassType::CircleStopPass;
constexpr auto kMaxStopType = StopType::PassageType;
constexpr auto kMaxStationType = StationType::SwitchBackStationType;
constexpr auto kMaxPowerType = PowerType::DieselPower;
constexpr auto kMaxTransportationType = TransportationType::LocomotiveType;
constexpr auto kMaxOperationDateType = OperationDateType::SpDateNoOperation;

}  // namespace

// ---- Train kinds and settings ----

pugi::xml_node GetXml(pugi::xml_node parent, const TrainTypeSetting& setting) {
    pugi::xml_node e = AppendElement(parent, "列車種別明細");
    AppendText(e, "列車種別名", setting.Type());
    AppendColor(e, "描画色", setting.DrwColor());
    AppendEnum(e, "線種", setting.LnType());
    AppendEnum(e, "停車通過", setting.StpPsType());
    return e;
}

void SetXml(pugi::xml_node element, TrainTypeSetting& setting) {
    ChildReader r(element);
    setting.SetType(r.Text("列車種別名"));
    setting.SetDrwColor(r.ColorValue("描画色"));
    setting.SetLnType(r.EnumValue("線種", kMaxLineType));
    setting.SetStpPsType(r.EnumValue("停車通過", kMaxStopPassType));
}

pugi::xml_node GetXml(pugi::xml_node parent, const DiagramSetting& setting) {
    pugi::xml_node e = AppendElement(parent, "ダイヤグラム設定");
    AppendInt(e, "何分目か", setting.Scale());
    AppendInt(e, "倍率", setting.Zoom());
    AppendInt(e, "開始時刻", setting.StartHour());
    AppendInt(e, "終了時刻", setting.EndHour());
    AppendBool(e, "小さい列車番号", setting.bSmallTrnID());
    AppendBool(e, "小さい停車記号の円", setting.bSmallStopCircle());
    AppendInt(e, "デフォルトの列車種別", setting.DefaultTrainType());
    AppendBool(e, "車両運用の描画", setting.bCarMgmt());
    pugi::xml_node kinds = AppendElement(e, "列車種別");
    for (const TrainTypeSetting* kind : setting.GetTrainTypeSettings()) GetXml(kinds, *kind);
    return e;
}

void SetXml(pugi::xml_node element, DiagramSetting& setting, float version) {
    ChildReader r(element);
    setting.SetScale(r.Int("何分目か"));
    setting.SetZoom(r.Int("倍率"));
    setting.SetStartHour(r.Int("開始時刻"));
    setting.SetEndHour(r.Int("終了時刻"));
    setting.SetbSmallTrnID(r.Bool("小さい列車番号"));
    setting.SetbSmallStopCircle(version >= kVersionSmallCircle ? r.Bool("小さい停車記号の円") : false);
    setting.SetDefaultTrainType(r.Int("デフォルトの列車種別"));
    setting.SetbCarMgmt(r.Bool("車両運用の描画"));
    std::vector<TrainTypeSetting> kinds;
    ChildReader list(r.Next("列車種別"));
    while (!list.AtEnd()) {
        TrainTypeSetting kind;
        SetXml(list.Next("列車種別明細"), kind);
        kinds.push_back(std::move(kind));
    }
    setting.UpdateTrainTypeSetting(kinds);
}

pugi::xml_node GetXml(pugi::xml_node parent, const TimetableSetting& setting) {
    pugi::xml_node e = AppendElement(parent, "時刻表設定");
    AppendBool(e, "運転停車表示タイプ", setting.OperationalStopType());
    AppendBool(e, "秒表示タイプ", setting.SecondDisplayType());
    return e;
}

void SetXml(pugi::xml_node element, TimetableSetting& setting) {
    ChildReader r(element);
    setting.SetOperationalStopType(r.Bool("運転停車表示タイプ"));
    setting.SetSecondDisplayType(r.Bool("秒表示タイプ"));
}

// ---- Stations and lines ----

pugi::xml_node GetXml(pugi::xml_node parent, const StationItem& station) {
    pugi::xml_node e = AppendElement(parent, "駅明細");
    AppendText(e, "駅名", station.Name());
    AppendFloat(e, "距離", station.Distance());
    AppendBool(e, "到着", station.Arrival());
    AppendBool(e, "出発", station.Departure());
    AppendEnum(e, "線種", station.LnType());
    AppendEnum(e, "駅種別", station.StnType());
    AppendText(e, "配線図のリンク先", station.LinkedDrawingPath());
    return e;
}

void SetXml(pugi::xml_node element, StationItem& station, float version) {
    ChildReader r(element);
    station.SetName(r.Text("駅名"));
    station.SetDistance(r.Float("距離"));
    station.SetArrival(r.Bool("到着"));
    station.SetDeparture(r.Bool("出発"));
    station.SetLnType(r.EnumValue("線種", kMaxLineType));
    station.SetStnType(r.EnumValue("駅種別", kMaxStationType));
    if (version >= kVersionDrawingPath) station.SetLinkedDrawingPath(r.Text("配線図のリンク先"));
}

void SetXml(pugi::xml_node element, StationInfo& stations, float version) {
    ChildReader list(element);
    while (!list.AtEnd()) {
        pugi::xml_node e = list.Next("駅明細");
        StationItem station;
        SetXml(e, station, version);
        if (stations.GetStationFromName(station.Name()) != nullptr) {
            Fail(e, "station name repeated", station.Name());
        }
        stations.AddStation(station);
    }
}

pugi::xml_node GetXml(pugi::xml_node parent, const LineInfo& line) {
    pugi::xml_node e = AppendElement(parent, "LineInfo");
    AppendText(e, "名称", line.Name());
    AppendText(e, "開始駅名", line.StartStnName());
    AppendText(e, "終了駅名", line.EndStnName());
    AppendFloat(e, "開始距離", line.StartDis());
    AppendFloat(e, "終了距離", line.EndDis());
    pugi::xml_node items = AppendElement(e, "StationItems");
    const StationInfo& stations = line.GetStationInfo();
    for (const std::string& name : stations.GetStationNames()) {
        if (const StationItem* station = stations.GetStationFromName(name)) GetXml(items, *station);
    }
    return e;
}

void SetXml(pugi::xml_node element, LineInfo& line, float version) {
    ChildReader r(element);
    line.SetName(r.Text("名称"));
    line.SetStartStnName(r.Text("開始駅名"));
    line.SetEndStnName(r.Text("終了駅名"));
    line.SetStartDis(r.Float("開始距離"));
    line.SetEndDis(r.Float("終了距離"));
    SetXml(r.Next("StationItems"), line.GetStationInfo(), version);
}

// ---- Trains ----

pugi::xml_node GetXml(pugi::xml_node parent, const TimetableItem& item) {
    pugi::xml_node e = AppendElement(parent, "時刻明細");
    AppendText(e, "駅名", item.StationName());
    AppendDateTime(e, "発車時刻", item.Time());
    AppendDuration(e, "停車時間", item.StpTime());
    AppendEnum(e, "停車種類", item.StpType());
    return e;
}

void SetXml(pugi::xml_node element, TimetableItem& item) {
    ChildReader r(element);
    std::string name = r.Text("駅名");
    const DateTime time = r.Time("発車時刻");
    const TimeSpan stpTime = r.Duration("停車時間");
    const StopType stpType = r.EnumValue("停車種類", kMaxStopType);
    item = TimetableItem(std::move(name), time, stpTime, stpType);
}

pugi::xml_node GetXml(pugi::xml_node parent, const TrainItem& train) {
    pugi::xml_node e = AppendElement(parent, "列車明細");
    AppendText(e, "列車番号", train.ID());
    AppendText(e, "列車名", train.Name());
    AppendInt(e, "列車号番号", train.NameNum());
    AppendInt(e, "列車種別", train.Type());
    AppendEnum(e, "動力種別", train.PwType());
    AppendEnum(e, "輸送種別", train.TrptType());
    AppendEnum(e, "運転日", train.OpDateType());
    AppendBool(e, "他線へ直通_起点側", train.ToOther_Begin());
    AppendBool(e, "他線へ直通_起点側_反転", train.ToOther_Begin_Reverse());
    AppendBool(e, "他線へ直通_終点側", train.ToOther_End());
    // The end-side reverse flag has always been stored under the begin-side name; readers take
    // the two by position.
    AppendBool(e, "他線へ直通_起点側_反転", train.ToOther_End_Reverse());
    AppendBool(e, "他線へ直通_中間部", train.ToOther_Middle());
    pugi::xml_node entries = AppendElement(e, "時刻表要素");
    for (const auto& [name, item] : train.GetTimetables()) GetXml(entries, item);
    return e;
}

void SetXml(pugi::xml_node element, TrainItem& train, float version) {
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
    for (pugi::xml_node n = FirstElement(container); n; n = NextElement(n)) ++count;
    entries.reserve(count);
    ChildReader list(container);
    while (!list.AtEnd()) {
        pugi::xml_node e = list.Next("時刻明細");
        TimetableItem item;
        SetXml(e, item);
        std::string key = item.StationName();
        // A repeated key is left as it was, for the message.
        if (!entries.insert(std::move(key), std::move(item))) Fail(e, "station repeated in the timetable", key);
    }
}

pugi::xml_node GetXml(pugi::xml_node parent, const TrainInfo& trains) {
    pugi::xml_node e = AppendElement(parent, "TrainItems");
    pugi::xml_node down = AppendElement(e, "TrainsDown");
    for (const auto& train : trains.GetTrains(true)) GetXml(down, *train);
    pugi::xml_node up = AppendElement(e, "TrainsUp");
    for (const auto& train : trains.GetTrains(false)) GetXml(up, *train);
    return e;
}

void ReadTrainList(pugi::xml_node container, TrainInfo& trains, bool bIsDown, float version) {
    ChildReader list(container);
    while (!list.AtEnd()) {
        auto train = std::make_unique<TrainItem>();
        SetXml(list.Next("列車明細"), *train, version);
        train->SetIsDown(bIsDown);
        trains.AddTrain(bIsDown, std::move(train));
    }
}

void SetXml(pugi::xml_node element, TrainInfo& trains, float version) {
    trains.GetTrains(true).clear();
    trains.GetTrains(false).clear();
    ChildReader r(element);
    ReadTrainList(r.Next("TrainsDown"), trains, true, version);
    ReadTrainList(r.Next("TrainsUp"), trains, false, version);
}

}  // namespace velmarik::docxml
