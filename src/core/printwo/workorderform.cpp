#include "printwo/workorderform.h"

using namespace Qt::StringLiterals;

namespace korva::printwo {

namespace {
constexpr double kRows[] = {2.75, 2.90, 3.05, 3.2, 3.35};
} // namespace

const QList<FormItem> &equipmentItems()
{
    static const QList<FormItem> items = {
        {0.75, kRows[0], u"Chipper"_s, u"Chipper"_s},
        {2.25, kRows[0], u"Police Detail"_s, u"PoliceDetail"_s},
        {0.75, kRows[1], u"Crew"_s, u"Crew"_s},
        {2.25, kRows[1], u"Overhead Electric Wire"_s, u"OverheadWire"_s},
        {0.75, kRows[2], u"Stump Grinder"_s, u"StumpGrinder"_s},
        {2.25, kRows[2], u"Overhead - Other"_s, u"Overhead_Other"_s},
        {0.75, kRows[3], u"Dump Truck"_s, u"DumpTruck"_s},
        {2.25, kRows[3], u"Contract (See NOTE)"_s, u"Contract"_s},
        {0.75, kRows[4], u"Aerial Lift"_s, u"AerialLift"_s},
        {2.25, kRows[4], u"Other (See NOTE)"_s, u"Other_Equip"_s},
    };
    return items;
}

const QList<FormItem> &taskItems()
{
    static const QList<FormItem> items = {
        {4.75, kRows[0], u"Prune"_s, u"Prune"_s},
        {6.0, kRows[0], u"Fertilize"_s, u"Fertilize"_s},
        {4.75, kRows[1], u"Remove"_s, u"Remove"_s},
        {6.0, kRows[1], u"Mulch"_s, u"Mulch"_s},
        {4.75, kRows[2], u"Plant"_s, u"Plant"_s},
        {6.0, kRows[2], u"Other1 (see Note)"_s, u"OtherTask1"_s},
        {4.75, kRows[3], u"Stump Grind"_s, u"StumpGrind"_s},
        {6.0, kRows[3], u"Other2 (See NOTE)"_s, u"OtherTask2"_s},
        {4.75, kRows[4], u"Cable/Brace"_s, u"CableBrace"_s},
    };
    return items;
}

const QList<MatchSlot> &matchSlots()
{
    static const QList<MatchSlot> made = [] {
        QList<MatchSlot> made;
        for (int slot = 0; slot < 10; ++slot) {
            const bool left = slot < 5;
            const double top = 4.1 + (slot % 5) * 0.2;
            const double boxLeft = left ? 0.6 : 4.25;
            MatchSlot place;
            place.box = QRectF(QPointF(boxLeft, top), QPointF(boxLeft + 0.15, top + 0.15));
            place.text = QPointF(left ? 0.8 : 4.45, top);
            place.textRight = left ? 4.2 : 7.95;
            place.wideRight = 7.95;
            made << place;
        }
        return made;
    }();
    return made;
}

} // namespace korva::printwo
