/*
 * Writes and reads the automatic-train settings, the vehicle rosters and the split and merge
 * information. Each reader empties its target, then walks the elements in the order its GetXml
 * wrote them. Lists keep the document's order; maps are written without their keys, which the
 * readers make again from the fields of each entry, and a key met twice fails the reading. An
 * entry is built completely before it is moved into its container.
 */
#include "chartcore/document/operationsxml.h"

#include <string>
#include <utility>
#include <vector>

#include "chartcore/document/xmlfields.h"

namespace velmarik::docxml {

// ---- Automatic-train settings ----

namespace {

// Shared by the down and up sections, which differ only in the element the caller opens around the
// items; the reader below is shared in the same way.
void GetXmlTrainItems(ElementWriter& w, const std::vector<AutomaticTrainItem>& items) {
    for (const AutomaticTrainItem& kind : items) {
        w.Open("列車単位情報項目");
        w.Text("列車種別", kind.Type());
        // The container of the legs bears the same name as each leg.
        w.Open("時刻要素情報");
        for (const auto& [key, leg] : kind.GetAutoTimes()) {
            w.Open("時刻要素情報");
            w.Text("開始駅名", leg.StartStnName());
            w.Text("最終駅名", leg.EndStnName());
            w.Duration("所要時間", leg.ReqTime());
            w.Duration("停車時間", leg.StpTime());
            w.Close();
        }
        w.Close();
        w.Close();
    }
}

// Appends to `items` without emptying it; SetXml of AutomaticTrainInfo clears both lists before
// calling.
void SetXmlTrainItems(pugi::xml_node container, std::vector<AutomaticTrainItem>& items) {
    ChildReader list(container);
    while (!list.AtEnd()) {
        ChildReader r(list.Next("列車単位情報項目"));
        AutomaticTrainItem kind(r.Text("列車種別"));
        // A reference into `kind`, so the legs land in the item itself. It must not be used after
        // `kind` is moved into the list at the end of the loop body.
        AutomaticTimeMap& legs = kind.GetAutoTimes();
        // The outer element of this name is taken from the kind's record, the inner ones from the
        // container's children; a reader on the wrong level would meet the same name and not the
        // leg's fields.
        ChildReader legList(r.Next("時刻要素情報"));
        while (!legList.AtEnd()) {
            pugi::xml_node e = legList.Next("時刻要素情報");
            ChildReader l(e);
            AutomaticTimeItem leg;
            leg.SetStartStnName(l.Text("開始駅名"));
            leg.SetEndStnName(l.Text("最終駅名"));
            leg.SetReqTime(l.Duration("所要時間"));
            leg.SetStpTime(l.Duration("停車時間"));
            // Made before the leg is moved, from both station names: a second leg with the same
            // start and end fails. The key is passed on as a copy so that the message can still
            // name it.
            std::string key = AutomaticTrainItem::MakeKey(leg.StartStnName(), leg.EndStnName());
            if (!legs.insert(key, std::move(leg))) Fail(e, "leg repeated for the train kind", key);
        }
        items.push_back(std::move(kind));
    }
}

}  // namespace

void GetXml(ElementWriter& w, const AutomaticTrainInfo& info) {
    w.Open("自動列車追加用設定");
    w.Open("下り列車種別単位情報");
    GetXmlTrainItems(w, info.GetDownTrainItems());
    w.Close();
    w.Open("上り列車種別単位情報");
    GetXmlTrainItems(w, info.GetUpTrainItems());
    w.Close();
    w.Open("線路本数情報");
    // Tracks are a list without a key, so no check for repeats is made on reading them, unlike the
    // stations below.
    for (const AutomaticTrackItem& track : info.GetTrackItems()) {
        w.Open("線路本数情報項目");
        w.Text("開始駅名", track.StartStnName());
        w.Text("終了駅名", track.EndStnName());
        w.Int("線路本数", track.TrackCount());
        w.Close();
    }
    w.Close();
    w.Open("駅情報");
    for (const auto& [name, station] : info.GetStationItems()) {
        w.Open("駅情報項目");
        w.Text("駅名", station.StationName());
        w.Bool("待避可能か", station.IsSidingPossible());
        w.Bool("交換可能か", station.IsExchangePossible());
        w.Close();
    }
    w.Close();
    w.Close();
}

// All four containers are emptied first, before anything is read, so a failure partway leaves only
// what the document gave up to that point.
void SetXml(pugi::xml_node element, AutomaticTrainInfo& info) {
    info.GetDownTrainItems().clear();
    info.GetUpTrainItems().clear();
    info.GetTrackItems().clear();
    info.GetStationItems().clear();
    ChildReader r(element);
    SetXmlTrainItems(r.Next("下り列車種別単位情報"), info.GetDownTrainItems());
    SetXmlTrainItems(r.Next("上り列車種別単位情報"), info.GetUpTrainItems());
    // Each section is taken from `r` only when its turn comes, and its items from a reader of
    // their own, so going through the tracks does not move the position among the sections.
    ChildReader tracks(r.Next("線路本数情報"));
    while (!tracks.AtEnd()) {
        ChildReader t(tracks.Next("線路本数情報項目"));
        AutomaticTrackItem track;
        track.SetStartStnName(t.Text("開始駅名"));
        track.SetEndStnName(t.Text("終了駅名"));
        track.SetTrackCount(t.Int("線路本数"));
        info.AddTrackItem(std::move(track));
    }
    auto& stationMap = info.GetStationItems();
    ChildReader stations(r.Next("駅情報"));
    while (!stations.AtEnd()) {
        pugi::xml_node e = stations.Next("駅情報項目");
        ChildReader s(e);
        AutomaticStationItem station;
        station.SetStationName(s.Text("駅名"));
        station.SetIsSidingPossible(s.Bool("待避可能か"));
        station.SetIsExchangePossible(s.Bool("交換可能か"));
        // Taken from the station before it is moved into the map, and still whole for the message.
        std::string key = station.StationName();
        if (!stationMap.insert(key, std::move(station))) Fail(e, "station repeated in the station settings", key);
    }
}

// ---- Vehicle rosters ----

void GetXml(ElementWriter& w, const CarManagementInfo& info) {
    w.Open("車両運用情報");
    for (const CarManagementItem& roster : info.GetCarManagementItems()) {
        w.Open("車両運用情報要素");
        w.Text("車両運用番号", roster.CarMgmtNumber());
        w.Open("列車番号");
        // The runs are written in the roster's order and read back in it. A roster without runs
        // still gets its element, with an empty list inside.
        for (const std::string& id : roster.GetTrainIDs()) w.Text("列車番号明細", id);
        w.Close();
        w.Close();
    }
    w.Close();
}

void SetXml(pugi::xml_node element, CarManagementInfo& info) {
    info.ClearAllInfo();
    ChildReader list(element);
    while (!list.AtEnd()) {
        ChildReader r(list.Next("車両運用情報要素"));
        CarManagementItem roster(r.Text("車両運用番号"));
        ChildReader ids(r.Next("列車番号"));
        std::vector<std::string> runs;
        while (!ids.AtEnd()) runs.push_back(ids.Text("列車番号明細"));
        roster.SetTrainIDs(std::move(runs));
        info.AddCarManagementItem(std::move(roster));
    }
    // Called once, after the last roster, so that it works on the complete list; an empty section
    // reaches it too. Rosters added after this point would need another call.
    info.UpdateCarManagementDictionary();
}

// ---- Split and merge information ----

void GetXml(ElementWriter& w, const TrainSplitMergeInfo& info) {
    w.Open("分割併合情報");
    for (const auto& [trnid, item] : info.GetTrnSplitMergeItemsDic()) {
        w.Open("TrainSplitMergeItem");
        w.Text("列車番号", item.TrnID());
        w.Open("開始駅リスト");
        // Here this element holds just a station's name as text, while in the line's station list
        // the same element name stands for a whole record.
        for (const std::string& name : item.GetStartStnNames()) w.Text("駅明細", name);
        w.Close();
        w.Open("終了駅リスト");
        for (const std::string& name : item.GetEndStnNames()) w.Text("駅明細", name);
        w.Close();
        w.Close();
    }
    w.Close();
}

namespace {

// Keeps the order and any repeated names; an empty container gives an empty vector.
std::vector<std::string> ReadNameList(pugi::xml_node container) {
    std::vector<std::string> names;
    ChildReader list(container);
    while (!list.AtEnd()) names.push_back(list.Text("駅明細"));
    return names;
}

}  // namespace

void SetXml(pugi::xml_node element, TrainSplitMergeInfo& info) {
    TrainSplitMergeMap& items = info.GetTrnSplitMergeItemsDic();
    items.clear();
    ChildReader list(element);
    while (!list.AtEnd()) {
        pugi::xml_node e = list.Next("TrainSplitMergeItem");
        ChildReader r(e);
        TrainSplitMergeItem item(r.Text("列車番号"));
        // The start list must be read before the end list: both hold elements of the same name,
        // and only the containers tell them apart.
        item.SetStartStnNames(ReadNameList(r.Next("開始駅リスト")));
        item.SetEndStnNames(ReadNameList(r.Next("終了駅リスト")));
        std::string key = item.TrnID();
        if (!items.insert(key, std::move(item))) Fail(e, "train repeated in the split/merge information", key);
    }
}

// Empties the information without needing an element; documents up to version 2.0 have no such
// section to read.
void ClearSplitMerge(TrainSplitMergeInfo& info) { info.ClearAllInfo(); }

}  // namespace velmarik::docxml
