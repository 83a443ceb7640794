// The route between two stations of the diagram, across the main line and the branch lines: one
// to three stretches in travel order and the route's stations in down order.
#pragma once

#include <string>
#include <vector>

#include "utilkit/utilkitinterface.h"

namespace velmarik {

class ChartCoreInterface;
class LineInfo;

// One stretch of a route on one line.
class TripRouteItem {
public:
    TripRouteItem() = default;
    TripRouteItem(bool bIsDown, int nLineID, std::string strStartStnName, std::string strEndStnName)
        : bIsDown_(bIsDown), nLineID_(nLineID), strStartStnName_(std::move(strStartStnName)),
          strEndStnName_(std::move(strEndStnName)) {}

    bool IsDown() const { return bIsDown_; }
    void SetIsDown(bool v) { bIsDown_ = v; }
    int LineID() const { return nLineID_; }
    void SetLineID(int v) { nLineID_ = v; }
    const std::string& StartStnName() const { return strStartStnName_; }
    void SetStartStnName(const std::string& v) { strStartStnName_ = v; }
    const std::string& EndStnName() const { return strEndStnName_; }
    void SetEndStnName(const std::string& v) { strEndStnName_ = v; }

private:
    bool bIsDown_ = true;
    int nLineID_ = -1;
    std::string strStartStnName_;
    std::string strEndStnName_;
};

class TripRoute {
public:
    explicit TripRoute(const ChartCoreInterface& dgInfoIntfc) : dgInfoIntfc_(dgInfoIntfc) {}

    // Stores both names and builds the stretches and the route station list.
    void Initialize(const std::string& strStartStnName, const std::string& strEndStnName);
    // The stations of the route in down order; empty when no route joins the two stations.
    const std::vector<std::string>& GetRouteStationNames() const;
    // The same as the names in the lines' station lists (and their junction names): valid while
    // the lines stay as they were when the route was built.
    const std::vector<const std::string*>& GetRouteStations() const { return routeStations_; }
    const std::vector<TripRouteItem>& GetTripRouteItems() const { return tripRouteItems_; }

    const std::string& StartStnName() const { return strStartStnName_; }
    const std::string& EndStnName() const { return strEndStnName_; }

    // Direction of a stretch from F to G on one line.
    static bool GetIsDown(const LineInfo& line, const std::string& F, const std::string& G);

private:
    void InitializeRouteItems();
    void CalculateRouteStationNames();
    int MainLinePosition(const std::string& name) const;

    const ChartCoreInterface& dgInfoIntfc_;
    std::string strStartStnName_;
    std::string strEndStnName_;
    std::vector<TripRouteItem> tripRouteItems_;
    std::vector<const std::string*> routeStations_;
    // The names of routeStations_, copied on the first request.
    mutable std::vector<std::string> routeStnNames_;
    mutable bool bNamesCopied_ = false;
    UtilKitInterface funcLibIntfc_;
};

}  // namespace velmarik
