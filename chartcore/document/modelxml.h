// The document elements of the model records: each record's element written by GetXml to an
// element writer and read back by SetXml from its element, by position. Readers that depend on the
// document's version take it as an argument.
#pragma once

#include <pugixml.hpp>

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
// Empties both lists, then reads "TrainsDown" and "TrainsUp".
void SetXml(pugi::xml_node element, TrainInfo& trains, float version);

// The trains of one container of "列車明細" records, appended to the direction's list.
void ReadTrainList(pugi::xml_node container, TrainInfo& trains, bool bIsDown, float version);

}  // namespace velmarik::docxml
