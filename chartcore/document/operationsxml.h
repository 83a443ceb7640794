// The document elements of the operations data: the automatic-train settings, the vehicle
// rosters and the split/merge information, written and read by position as the model records.
#pragma once

#include <pugixml.hpp>

#include "chartcore/document/elementwriter.h"
#include "chartcore/operations/automatictraininfo.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/trainsplitmergeinfo.h"

namespace velmarik::docxml {

void GetXml(ElementWriter& w, const AutomaticTrainInfo& info);
void GetXml(ElementWriter& w, const CarManagementInfo& info);
void GetXml(ElementWriter& w, const TrainSplitMergeInfo& info);

// Empties all four lists first; a repeated leg of one kind or a repeated station fails.
void SetXml(pugi::xml_node element, AutomaticTrainInfo& info);
// Replaces the rosters and rebuilds the roster number index.
void SetXml(pugi::xml_node element, CarManagementInfo& info);
// Empties the map first; two entries for one train fail.
void SetXml(pugi::xml_node element, TrainSplitMergeInfo& info);
void ClearSplitMerge(TrainSplitMergeInfo& info);

}  // namespace velmarik::docxml
