// The enumerations shared by the whole model. The document stores their decimal values.
#pragma once

namespace velmarik {

// Holds the model's enumerations in one scope, and the aliases after it lift them into the
// namespace, so other code can write LineType without the struct's name. The values are written
// out because the numbers themselves are stored: renumbering or reordering them would change the
// meaning of existing documents, so a new enumerator needs a number not yet used in its
// enumeration.
struct DiagramEnums {
    // Zero is NoLine, so a value-initialised LineType names no line rather than the thin solid
    // one.
    enum class LineType : int { NoLine = 0, NarrowSolid = 1, ThickSolid = 2, NarrowDot = 3, ThickDot = 4 };
    enum class StopPassType : int { ArrowStopPass = 0, CircleStopPass = 1 };
    enum class StopType : int { NormalStopType = 0, OperationalStopType = 1, PassageType = 2 };
    enum class StationType : int {
        NormalStationType = 0,
        NoStaffStationType = 1,
        TrustStationType = 2,
        SignalStationType = 3,
        FreightStationType = 4,
        SwitchBackStationType = 5,
    };
    enum class PowerType : int { NoPower = 0, ElectricPower = 1, DieselPower = 2 };
    enum class TransportationType : int { PassengerType = 0, FreightType = 1, DeadheadType = 2, LocomotiveType = 3 };
    enum class OperationDateType : int {
        EverydayOperation = 0,
        SeasonOperation = 1,
        SpDateOperation = 2,
        SpDateNoOperation = 3,
    };
};

using LineType = DiagramEnums::LineType;
using StopPassType = DiagramEnums::StopPassType;
using StopType = DiagramEnums::StopType;
using StationType = DiagramEnums::StationType;
using PowerType = DiagramEnums::PowerType;
using TransportationType = DiagramEnums::TransportationType;
using OperationDateType = DiagramEnums::OperationDateType;

}  // namespace velmarik
