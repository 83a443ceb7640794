// The document elements of the model records: each record's element written by GetXml to an
// element writer and read back by SetXml from its element, by position. Readers that depend on the
// document's version take it as an argument.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <exception>
#include <vector>

#include "chartcore/document/elementwriter.h"
#include "chartcore/model/diagramsetting.h"
#include "chartcore/model/lineinfo.h"
#include "chartcore/model/stationinfo.h"
#include "chartcore/model/stationitem.h"
#include "chartcore/model/timetableitem.h"
#include "chartcore/model/timetablesetting.h"
#include "chartcore/model/traininfo.h"
#include "chartcore/model/trainitem.h"
#include "chartcore/model/traintypesetting.h"

namespace velmarik::docxml {

// Versions at which the layout changed.
inline constexpr float kVersionSplitMerge = 2.0f;     // split/merge section after this one
inline constexpr float kVersionReverseFlags = 2.1f;   // the two reverse flags after this one
inline constexpr float kVersionSmallCircle = 2.3f;    // small stop circle from this one on
inline constexpr float kVersionDrawingPath = 2.5f;    // station drawing path from this one on
inline constexpr const char* kCurrentVersionText = "2.5";

// Each GetXml writes the record's element, with everything below it, to the writer.
void GetXml(ElementWriter& w, const TrainTypeSetting& setting);
void GetXml(ElementWriter& w, const DiagramSetting& setting);
void GetXml(ElementWriter& w, const TimetableSetting& setting);
void GetXml(ElementWriter& w, const StationItem& station);
void GetXml(ElementWriter& w, const LineInfo& line);
void GetXml(ElementWriter& w, const TimetableItem& item);
void GetXml(ElementWriter& w, const TrainItem& train);
void GetXml(ElementWriter& w, const TrainInfo& trains);

// Each SetXml reads the record from its element (the one GetXml writes).
void SetXml(pugi::xml_node element, TrainTypeSetting& setting);
void SetXml(pugi::xml_node element, DiagramSetting& setting, float version);
void SetXml(pugi::xml_node element, TimetableSetting& setting);
void SetXml(pugi::xml_node element, StationItem& station, float version);
// The stations of a container of "駅明細" records, appended in order; a repeated name fails.
void SetXml(pugi::xml_node element, StationInfo& stations, float version);
void SetXml(pugi::xml_node element, LineInfo& line, float version);
void SetXml(pugi::xml_node element, TimetableItem& item);
// A repeated station among the entries fails. The direction is left to the caller.
void SetXml(pugi::xml_node element, TrainItem& train, float version);
// The train lists of a document parsed apart from the rest of it, in pieces: the document holds
// the two list elements empty, their names at the offsets given, and the lists' records are
// these elements, in document order.
struct TrainListsApart {
    std::ptrdiff_t downOffset = -1;
    std::ptrdiff_t upOffset = -1;
    std::vector<pugi::xml_node> down;
    std::vector<pugi::xml_node> up;
};
// Thrown when a document does not hold its lists where TrainListsApart says: it must then be read
// in one piece.
struct TrainListsMisplaced : std::exception {
    const char* what() const noexcept override { return "the train lists are not where they were cut out"; }
};

// Empties both lists, then reads "TrainsDown" and "TrainsUp" (their records from `apart` when
// given).
void SetXml(pugi::xml_node element, TrainInfo& trains, float version, const TrainListsApart* apart = nullptr);

// The trains of one container of "列車明細" records, appended to the direction's list; with
// `apart`, the records of that direction's list there (the container must be the empty element
// left in its place).
void ReadTrainList(pugi::xml_node container, TrainInfo& trains, bool bIsDown, float version,
                   const TrainListsApart* apart = nullptr);

}  // namespace velmarik::docxml
