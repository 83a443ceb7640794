// One train kind: name, drawing colour, line style and stop/pass mark.
#pragma once

#include <string>

#include "chartcore/model/diagramenums.h"
#include "utilkit/ports/canvas.h"

namespace velmarik {

// Holds four independent values that are stored as given, without checks, so a caller can change
// one without touching the others.
class TrainTypeSetting {
public:
    TrainTypeSetting() = default;
    TrainTypeSetting(std::string type, Color drwcolor, LineType lntype, StopPassType stppstype)
        : type_(std::move(type)), drwcolor_(drwcolor), lntype_(lntype), stppstype_(stppstype) {}

    // Refers to the member itself: a later SetType shows through it, and it must not outlive this
    // object.
    const std::string& Type() const { return type_; }
    void SetType(const std::string& v) { type_ = v; }
    Color DrwColor() const { return drwcolor_; }
    void SetDrwColor(Color v) { drwcolor_ = v; }
    LineType LnType() const { return lntype_; }
    void SetLnType(LineType v) { lntype_ = v; }
    StopPassType StpPsType() const { return stppstype_; }
    void SetStpPsType(StopPassType v) { stppstype_ = v; }

    // Compares all four fields, so two kinds with the same name but different colours are unequal.
    friend bool operator==(const TrainTypeSetting&, const TrainTypeSetting&) = default;

private:
    std::string type_;
    // Alpha comes first: 255 with three zeros is opaque black.
    Color drwcolor_ = Color::FromArgb(255, 0, 0, 0);
    LineType lntype_ = LineType::NarrowSolid;
    StopPassType stppstype_ = StopPassType::ArrowStopPass;
};

}  // namespace velmarik
