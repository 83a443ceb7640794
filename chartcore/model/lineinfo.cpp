/*
 * Copies one line's fields into another, leaving the stations to StationInfo's own copy.
 */
#include "chartcore/model/lineinfo.h"

namespace velmarik {

void LineInfo::CopyAllItems(const LineInfo* other) {
    // Copying a line onto itself returns before stationInfo_ is touched.
    if (other == nullptr || other == this) return;
    strName_ = other->strName_;
    strStartStnName_ = other->strStartStnName_;
    strEndStnName_ = other->strEndStnName_;
    fStartDis_ = other->fStartDis_;
    fEndDis_ = other->fEndDis_;
    bIsMainLine_ = other->bIsMainLine_;
    stationInfo_.CopyAllItems(other->stationInfo_);
}

}  // namespace velmarik
