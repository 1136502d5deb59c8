#include "publicmodule.h"

const std::array<const char *, kColorSlotCount> kColorSlotNames = {
    "lColorSelectStation",          "lColorSelectRoute",
    "lColorSelectRouteStation",     "lColorSelectTrain",
    "lColorSelectTrainStationNone", "lColorSelectTrainStationPart",
    "lColorSelectTrainStationAll",  "lColorNoSelectStation"};

PublicModule::PublicModule()
    : StationTable(kStationCapacity + 1), RouteTable(kRouteCapacity + 1),
      TrainTable(kTrainCapacity + 1)
{
}
