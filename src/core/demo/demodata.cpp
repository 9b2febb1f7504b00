#include "demo/demodata.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// ---------------------------------------------------------------------------
// Random numbers

// splitmix64: small and fast, and unlike the standard distributions it gives
// the same sequence on every platform and library version, which is what makes
// a seed reproduce a data set.
class Random
{
public:
    explicit Random(quint32 seed) : m_state(0x9E3779B97F4A7C15ull * (quint64(seed) + 1)) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (0 when n <= 0).
    int below(int n) { return n > 0 ? int(next() % quint64(n)) : 0; }
    // low <= result <= high.
    int between(int low, int high) { return high > low ? low + below(high - low + 1) : low; }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    // An index drawn with the given weights.
    int weighted(std::span<const int> weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (int i = 0; i < int(weights.size()); ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        return 0;
    }
    template <class T, std::size_t N> const T &pick(const std::array<T, N> &items)
    {
        return items[below(int(N))];
    }

private:
    quint64 m_state;
};

// Draws indices by weight from a long list (streets) in logarithmic time.
class WeightedIndex
{
public:
    void add(int weight) { m_cumulative.push_back(total() + std::max(weight, 1)); }
    int draw(Random &rng) const
    {
        const qint64 r = qint64(rng.next() % quint64(total()));
        return int(std::upper_bound(m_cumulative.begin(), m_cumulative.end(), r) -
                   m_cumulative.begin());
    }
    bool isEmpty() const { return m_cumulative.empty(); }

private:
    qint64 total() const { return m_cumulative.empty() ? 0 : m_cumulative.back(); }
    std::vector<qint64> m_cumulative;
};

// ---------------------------------------------------------------------------
// Moments: seconds on the local calendar (Julian day * 86400 + second of the
// day). Plain integers keep the planning cheap and free of time-zone rules;
// every generated time lies in office hours, away from daylight-saving gaps.

using Moment = qint64;
constexpr qint64 kDay = 86400;
constexpr int kOfficeOpens = 7 * 3600 + 30 * 60;
constexpr int kOfficeCloses = 16 * 3600 + 30 * 60;

Moment momentOf(const QDate &day, int second)
{
    return day.toJulianDay() * kDay + second;
}

qint64 dayOf(Moment moment)
{
    return moment / kDay;
}

Moment officeMoment(Random &rng, qint64 julianDay)
{
    return julianDay * kDay + rng.between(kOfficeOpens, kOfficeCloses);
}

QString momentText(Moment moment)
{
    // The moment already is local wall-clock time; marking it UTC only spares
    // a time-zone lookup per value (the text is the same), which counts when
    // a benchmark town gets a million of them.
    return dateTimeText(QDateTime(QDate::fromJulianDay(dayOf(moment)),
                                  QTime::fromMSecsSinceStartOfDay(int(moment % kDay) * 1000),
                                  Qt::UTC));
}

QString dayText(qint64 julianDay)
{
    return dateText(QDate::fromJulianDay(julianDay));
}

// value limited to [low, high]; high wins should the two cross.
Moment bounded(Moment value, Moment low, Moment high)
{
    return std::min(std::max(value, low), high);
}

// ---------------------------------------------------------------------------
// The town's vocabulary

// Roads every New England town has; the first ones are the long main roads.
const std::array<const char *, 18> kLandmarkStreets = {
    "MAIN ST",   "BROADWAY",   "OAK AVE", "O'NEIL WAY", "WASHINGTON ST", "HIGH ST",
    "PARK AVE",  "CENTER ST",  "ELM ST",  "MAPLE AVE",  "CHURCH ST",     "PLEASANT ST",
    "SCHOOL ST", "O'BRIEN RD", "LAKE RD", "MILL ST",    "D'AMICO CT",    "SUMMER ST",
};
constexpr int kMajorStreets = 10; // the first landmarks carry the most traffic

const char *const kStreetWords[] = {
    "OAK",        "ELM",        "MAPLE",     "PINE",      "CEDAR",      "BIRCH",     "WALNUT",
    "CHESTNUT",   "SPRUCE",     "ASH",       "WILLOW",    "HICKORY",    "POPLAR",    "SYCAMORE",
    "LINDEN",     "LOCUST",     "MAGNOLIA",  "DOGWOOD",   "HAWTHORN",   "LAUREL",    "HOLLY",
    "JUNIPER",    "CHERRY",     "LAKE",      "HILL",      "PARK",       "HIGH",      "CHURCH",
    "SCHOOL",     "MILL",       "RIVER",     "BROOK",     "SPRING",     "MEADOW",    "FOREST",
    "GROVE",      "RIDGE",      "VALLEY",    "SUMMIT",    "CENTER",     "UNION",     "WATER",
    "BRIDGE",     "MARKET",     "PLEASANT",  "PROSPECT",  "ORCHARD",    "GARDEN",    "HIGHLAND",
    "SUNSET",     "FAIRVIEW",   "LAKEVIEW",  "WOODLAND",  "WASHINGTON", "LINCOLN",   "JEFFERSON",
    "MADISON",    "MONROE",     "ADAMS",     "JACKSON",   "FRANKLIN",   "HAMILTON",  "GRANT",
    "CLEVELAND",  "WILSON",     "KENNEDY",   "ROOSEVELT", "HARRISON",   "TAYLOR",    "POLK",
    "PIERCE",     "GARFIELD",   "MCKINLEY",  "COOLIDGE",  "EMERSON",    "THOREAU",   "HAWTHORNE",
    "WHITTIER",   "LONGFELLOW", "FROST",     "ALCOTT",    "REVERE",     "HANCOCK",   "WINTHROP",
    "BRADFORD",   "STANDISH",   "PUTNAM",    "WARREN",    "GREENE",     "KNOX",      "WAYNE",
    "SHERMAN",    "SHERIDAN",   "MEADE",     "CHAPEL",    "ACADEMY",    "COLLEGE",   "DEPOT",
    "RAILROAD",   "CANAL",      "FERRY",     "HARBOR",    "BAY",        "OCEAN",     "SHORE",
    "BEACH",      "CLIFF",      "ROCK",      "STONE",     "GRANITE",    "QUARRY",    "FOUNDRY",
    "COMMERCIAL", "NORTH",      "SOUTH",     "EAST",      "WEST",       "CENTRAL",   "COTTAGE",
    "MAPLEWOOD",  "OAKLAND",    "ELMWOOD",   "PINEHURST", "BRIARWOOD",  "GLENWOOD",  "KENWOOD",
    "ROSEWOOD",   "WILDWOOD",   "EDGEWOOD",  "GREENWOOD", "WESTWOOD",   "LINWOOD",   "ASHLAND",
    "BELMONT",    "CLAREMONT",  "FAIRMONT",  "VERMONT",   "CONCORD",    "LEXINGTON", "SALEM",
    "ANDOVER",    "BEDFORD",    "DOVER",     "EXETER",    "O'NEIL",     "O'BRIEN",   "O'CONNOR",
    "D'AMICO",    "SUMMER",     "WINTER",    "AUTUMN",    "HARVARD",    "YALE",      "PRINCETON",
    "BOWDOIN",    "AMHERST",    "DARTMOUTH", "CORNELL",   "WOODBINE",   "IVY",       "HEMLOCK",
    "TAMARACK",   "ALDER",      "BEECH",     "CYPRESS",
};
const std::array<const char *, 10> kStreetSuffixes = {"ST", "AVE", "RD",  "LN",  "DR",
                                                      "CT", "PL",  "WAY", "TER", "CIR"};
const std::array<const char *, 4> kDirections = {"N", "S", "E", "W"};
constexpr int kNumberedStreets = 40; // 1ST ST .. 40TH AVE

QString ordinal(int n)
{
    const int lastTwo = n % 100;
    const char *suffix = "TH";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1: suffix = "ST"; break;
        case 2: suffix = "ND"; break;
        case 3: suffix = "RD"; break;
        }
    }
    return QString::number(n) + QLatin1StringView(suffix);
}

// Every name the generator can give a street, landmarks first and the rest
// in an order drawn from the seed.
QStringList streetNamePool(Random &rng)
{
    QStringList pool;
    for (const char *word : kStreetWords) {
        for (const char *suffix : kStreetSuffixes)
            pool << QLatin1StringView(word) + u' ' + QLatin1StringView(suffix);
    }
    for (int n = 1; n <= kNumberedStreets; ++n) {
        pool << ordinal(n) + u" ST"_s << ordinal(n) + u" AVE"_s;
    }
    for (const char *direction : kDirections) {
        for (const char *word : kStreetWords) {
            pool << QLatin1StringView(direction) + u' ' + QLatin1StringView(word) + u" ST"_s;
            pool << QLatin1StringView(direction) + u' ' + QLatin1StringView(word) + u" RD"_s;
            pool << QLatin1StringView(direction) + u' ' + QLatin1StringView(word) + u" AVE"_s;
            pool << QLatin1StringView(direction) + u' ' + QLatin1StringView(word) + u" LN"_s;
        }
    }
    // Plain names first, direction-prefixed ones only when a big town needs them.
    const qsizetype plain =
        qsizetype(std::size(kStreetWords) * kStreetSuffixes.size()) + 2 * kNumberedStreets;
    for (qsizetype i = plain - 1; i > 0; --i)
        pool.swapItemsAt(i, rng.below(int(i + 1)));
    for (qsizetype i = pool.size() - 1; i > plain; --i)
        pool.swapItemsAt(i, plain + rng.below(int(i - plain + 1)));

    QStringList names;
    QSet<QString> seen;
    for (const char *landmark : kLandmarkStreets) {
        names << QString::fromLatin1(landmark);
        seen.insert(names.last());
    }
    for (const QString &name : std::as_const(pool)) {
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

enum class CrewKind { Tree, Stump, Planting, Contractor, Storm };

struct CrewTemplate {
    int code;
    const char *name;
    CrewKind kind;
};

const std::array<CrewTemplate, 10> kCrewTemplates = {{
    {10, "Tree Crew A", CrewKind::Tree},
    {20, "Tree Crew B", CrewKind::Tree},
    {30, "Stump Crew", CrewKind::Stump},
    {40, "Contractor - Green Co", CrewKind::Contractor},
    {50, "Planting Crew", CrewKind::Planting},
    {60, "Tree Crew C", CrewKind::Tree},
    {70, "Contractor - Oak Bros", CrewKind::Contractor},
    {80, "Storm Crew", CrewKind::Storm},
    {90, "Contractor - Lopez Tree", CrewKind::Contractor},
    {100, "Tree Crew D", CrewKind::Tree},
}};

struct Crew {
    int code;
    QString name;
    CrewKind kind;
};

struct Species {
    const char *code;
    const char *common;
    const char *botanical;
    int weight; // how common it is along the streets
    int maxDbh; // inches
};

const std::array<Species, 42> kSpecies = {{
    {"ACPL", "Norway maple", "Acer platanoides", 120, 36},
    {"ACRU", "Red maple", "Acer rubrum", 90, 30},
    {"ACSA2", "Silver maple", "Acer saccharinum", 50, 48},
    {"ACSA3", "Sugar maple", "Acer saccharum", 45, 36},
    {"ACPS", "Sycamore maple", "Acer pseudoplatanus", 10, 30},
    {"ACGI", "Amur maple", "Acer ginnala", 8, 10},
    {"ACNE", "Boxelder", "Acer negundo", 6, 24},
    {"AEHI", "Horsechestnut", "Aesculus hippocastanum", 6, 30},
    {"AIAL", "Tree of heaven", "Ailanthus altissima", 5, 20},
    {"AMAR", "Downy serviceberry", "Amelanchier arborea", 12, 8},
    {"BENI", "River birch", "Betula nigra", 10, 16},
    {"BEPA", "Paper birch", "Betula papyrifera", 6, 16},
    {"CABE", "European hornbeam", "Carpinus betulus", 15, 14},
    {"CACA", "American hornbeam", "Carpinus caroliniana", 6, 10},
    {"CECA", "Eastern redbud", "Cercis canadensis", 12, 10},
    {"CEOC", "Common hackberry", "Celtis occidentalis", 15, 26},
    {"COKO", "Kousa dogwood", "Cornus kousa", 12, 8},
    {"COFL", "Flowering dogwood", "Cornus florida", 8, 10},
    {"FASY", "European beech", "Fagus sylvatica", 5, 40},
    {"FRAM", "White ash", "Fraxinus americana", 20, 30},
    {"FRPE", "Green ash", "Fraxinus pennsylvanica", 30, 28},
    {"GIBI", "Ginkgo", "Ginkgo biloba", 20, 24},
    {"GLTR", "Honeylocust", "Gleditsia triacanthos", 70, 28},
    {"GYDI", "Kentucky coffeetree", "Gymnocladus dioicus", 8, 20},
    {"LIST", "Sweetgum", "Liquidambar styraciflua", 10, 26},
    {"LITU", "Tuliptree", "Liriodendron tulipifera", 6, 36},
    {"MASP", "Crabapple", "Malus spp.", 30, 12},
    {"NYSY", "Black tupelo", "Nyssa sylvatica", 6, 18},
    {"PIST", "Eastern white pine", "Pinus strobus", 6, 30},
    {"PLAC", "London planetree", "Platanus x acerifolia", 40, 40},
    {"PRSE", "Black cherry", "Prunus serotina", 8, 24},
    {"PRSR", "Japanese flowering cherry", "Prunus serrulata", 25, 14},
    {"PYCA", "Callery pear", "Pyrus calleryana", 60, 18},
    {"QUAL", "White oak", "Quercus alba", 10, 40},
    {"QUBI", "Swamp white oak", "Quercus bicolor", 12, 26},
    {"QUPA", "Pin oak", "Quercus palustris", 30, 36},
    {"QURU", "Northern red oak", "Quercus rubra", 40, 40},
    {"SYRE", "Japanese tree lilac", "Syringa reticulata", 15, 8},
    {"TICO", "Littleleaf linden", "Tilia cordata", 55, 24},
    {"ULAM", "American elm", "Ulmus americana", 15, 40},
    {"ZESE", "Japanese zelkova", "Zelkova serrata", 30, 24},
    {"STUMP", "Stump", "Stump", 20, 30},
}};
constexpr int kStumpSpecies = int(kSpecies.size()) - 1;

enum class Job { Prune, Remove, Stump, Plant, Other };

struct ComplaintKind {
    const char *description;
    Job job;
    bool wires;
    int weight;
};

const std::array<ComplaintKind, 24> kComplaintKinds = {{
    {"Low branches over the sidewalk, people have to duck", Job::Prune, false, 30},
    {"Branches blocking the stop sign at the corner", Job::Prune, false, 12},
    {"Limbs hanging over the roof of the house", Job::Prune, false, 18},
    {"Tree blocking the street light, street is dark at night", Job::Prune, false, 10},
    {"Broken limb hanging in the tree over the street", Job::Prune, false, 14},
    {"Branches rubbing on the wires", Job::Prune, true, 10},
    {"Tree growing into the power lines", Job::Prune, true, 8},
    {"Branches block the view of traffic from the driveway", Job::Prune, false, 8},
    {"Dead tree in front of house", Job::Remove, false, 20},
    {"Tree leaning toward the house, owner is worried", Job::Remove, false, 10},
    {"Large crack in the trunk", Job::Remove, false, 8},
    {"Tree did not leaf out this spring, looks dead", Job::Remove, false, 8},
    {"Hollow trunk next to the driveway", Job::Remove, false, 5},
    {"Ash tree dying, possibly emerald ash borer", Job::Remove, false, 8},
    {"Mushrooms growing at the base of the tree", Job::Remove, false, 4},
    {"Stump left after removal, please grind it", Job::Stump, false, 10},
    {"Old stump in the tree lawn is a tripping hazard", Job::Stump, false, 6},
    {"Requests a new street tree in front of the house", Job::Plant, false, 10},
    {"Would like a tree planted where the old one was removed", Job::Plant, false, 6},
    {"Roots lifting the sidewalk", Job::Other, false, 10},
    {"Leaves clogging the storm drain", Job::Other, false, 6},
    {"Question about a tree on the property line", Job::Other, false, 5},
    {"Sap dripping on parked cars", Job::Other, false, 4},
    {"Tree roots in the sewer line", Job::Other, false, 4},
}};

const std::array<ComplaintKind, 4> kStormKinds = {{
    {"Limb down after the storm, blocking the road", Job::Prune, false, 1},
    {"Tree uprooted in the storm", Job::Remove, false, 1},
    {"Large branch fell on a car during the storm", Job::Prune, false, 1},
    {"Tree split in half after high winds", Job::Remove, true, 1},
}};

const std::array<const char *, 32> kFirstNames = {
    "Mary",   "John",    "Linda", "Robert",  "Patricia", "Michael", "Susan", "William",
    "Karen",  "David",   "Nancy", "Richard", "Betty",    "Joseph",  "Helen", "Thomas",
    "Sandra", "Charles", "Donna", "Daniel",  "Carol",    "Paul",    "Ruth",  "Mark",
    "Sharon", "George",  "Maria", "Kevin",   "Laura",    "Brian",   "Anna",  "Edward",
};
const std::array<const char *, 32> kLastNames = {
    "Smith",  "Johnson", "Williams", "Brown",    "Jones",   "Miller",   "Davis",  "Garcia",
    "Wilson", "Moore",   "Taylor",   "Anderson", "Thomas",  "Jackson",  "White",  "Harris",
    "Martin", "Clark",   "Lewis",    "Walker",   "O'Leary", "O'Connor", "Murphy", "Sullivan",
    "Kelly",  "Ryan",    "Nguyen",   "Patel",    "Rossi",   "Cohen",    "Dubois", "Kowalski",
};

const std::array<const char *, 10> kComplaintNotes = {
    "Resident called the office.",
    "Complaint received by email.",
    "Caller will be home after 3 PM.",
    "Second call about this tree.",
    "Neighbor also called about the same tree.",
    "Caller asked for a call back when work is scheduled.",
    "Caller's dog is in the yard, ring the bell first.",
    "Inspector to check on the next visit to the area.",
    "Referred by the Highway Department.",
    "Walk-in at the counter.",
};

const std::array<const char *, 12> kWorkNotes = {
    "Call the resident before starting.",
    "Cones and signs needed.",
    "Watch for overhead wires.",
    "Park on the side street.",
    "Resident's car is usually in the driveway.",
    "Notify the school office before work.",
    "Bus route, work after 9 AM.",
    "Clean up and rake the tree lawn afterwards.",
    "Check the neighboring trees while there.",
    "Dig Safe number on file.",
    "",
    "",
};

QString rtfEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\';
        if (c.unicode() < 128) {
            out += c;
        } else {
            out += u"\\u"_s + QString::number(qint16(c.unicode())) + u'?';
        }
    }
    return out;
}

// A note as the rich-text box of the editors saves it: one paragraph in the
// default font.
QString rtfNote(const QString &text)
{
    return u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
           "\\viewkind4\\uc1\\pard\\f0\\fs20 "_s +
           rtfEscape(text) + u"\\par\r\n}\r\n"_s;
}

QString treeId(int index)
{
    return u"T%1"_s.arg(index + 1, 6, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------
// The plan: everything later rows depend on, decided before anything is written

struct Street {
    QString name;
    int maxNumber = 0;
    bool major = false;
    int treeBegin = 0; // this street's trees in the sorted tree list
    int treeEnd = 0;
};

struct Tree {
    int street;
    int number;
    int species;
};

struct ComplaintPlan {
    Moment received = 0;
    int street = 0;
    int nmi = -1; // a street index, or -1 for none
    int kind = 0; // index into kComplaintKinds, or into kStormKinds when storm
    bool storm = false;
    char status = '0';
    qint64 inspectionDay = 0; // 0: no inspection date
    Moment lastWork = 0;      // latest work-order event, 0 when none
    int workOrders = 0;
    QString address;

    const ComplaintKind &complaintKind() const
    {
        return storm ? kStormKinds[kind] : kComplaintKinds[kind];
    }
};

struct WorkOrderPlan {
    int complaint = 0;
    Job job = Job::Prune;
    Moment created = 0;
    qint64 startDay = 0;
    Moment closed = 0; // 0: still open
    double duration = 1;
    int crew = 0;
};

struct Plan {
    std::vector<Street> streets;
    std::vector<Crew> crews;
    std::vector<Tree> trees;
    std::vector<ComplaintPlan> complaints;
    std::vector<WorkOrderPlan> workOrders;
};

class Planner
{
public:
    Planner(const DemoSize &size, Random &rng, const QDateTime &now)
        : m_size(size), m_rng(rng),
          m_now(momentOf(now.date(), now.time().msecsSinceStartOfDay() / 1000)),
          m_today(now.date().toJulianDay()), m_lastDay(m_today - 1),
          m_firstDay(now.date().addYears(-qMax(1, size.years)).addDays(1).toJulianDay())
    {
    }

    Plan make()
    {
        planStreets();
        planCrews();
        planTrees();
        planComplaints();
        planWorkOrders();
        return std::move(m_plan);
    }

    // When each complaint was last saved: received, then inspected, then
    // touched by its work orders, and for a closed one closed a little later.
    Moment lastUpdated(Random &rng, const ComplaintPlan &c) const
    {
        Moment last = c.received;
        if (c.inspectionDay)
            last = std::max(last, officeMoment(rng, c.inspectionDay));
        else if (c.status != '0')
            last = officeMoment(rng, std::min(m_lastDay, dayOf(c.received) + rng.between(1, 10)));
        last = std::max(last, c.lastWork);
        if (c.status == '5')
            last = std::max(
                last, officeMoment(rng, std::min(m_lastDay, dayOf(last) + rng.between(0, 3))));
        return bounded(last, c.received, m_now);
    }

private:
    void planStreets()
    {
        const QStringList names = streetNamePool(m_rng);
        m_plan.streets.reserve(m_size.streets);
        for (int i = 0; i < m_size.streets && i < names.size(); ++i) {
            Street street;
            street.name = names.at(i);
            street.major = i < kMajorStreets;
            // Mostly short residential streets; main roads run across town.
            const double u = m_rng.unit();
            const int blocks = street.major ? m_rng.between(15, 30) : 1 + int(u * u * 14);
            street.maxNumber = blocks * 100 - m_rng.below(60);
            m_plan.streets.push_back(street);
        }
        std::sort(m_plan.streets.begin(), m_plan.streets.end(),
                  [](const Street &a, const Street &b) { return a.name < b.name; });
        for (int i = 0; i < int(m_plan.streets.size()); ++i) {
            const Street &street = m_plan.streets[i];
            m_byLength.add(street.maxNumber / 20 + (street.major ? 40 : 0));
            if (street.major)
                m_majors.push_back(i);
        }
    }

    void planCrews()
    {
        for (int i = 0; i < m_size.crews; ++i) {
            if (i < int(kCrewTemplates.size())) {
                const CrewTemplate &t = kCrewTemplates[i];
                m_plan.crews.push_back({t.code, QString::fromLatin1(t.name), t.kind});
            } else {
                m_plan.crews.push_back(
                    {10 * (i + 1), u"Tree Crew %1"_s.arg(i + 1), CrewKind::Tree});
            }
        }
    }

    void planTrees()
    {
        if (m_plan.streets.empty())
            return;
        std::array<int, kSpecies.size()> weights{};
        for (std::size_t i = 0; i < kSpecies.size(); ++i)
            weights[i] = kSpecies[i].weight;
        m_plan.trees.reserve(m_size.trees);
        for (int i = 0; i < m_size.trees; ++i) {
            const int street = m_byLength.draw(m_rng);
            m_plan.trees.push_back({street, m_rng.between(1, m_plan.streets[street].maxNumber),
                                    m_rng.weighted(weights)});
        }
        // The inventory was taken street by street, so identifiers run along each street.
        std::stable_sort(
            m_plan.trees.begin(), m_plan.trees.end(), [](const Tree &a, const Tree &b) {
                return a.street != b.street ? a.street < b.street : a.number < b.number;
            });
        const int count = int(m_plan.trees.size());
        for (int i = 0; i < count;) {
            const int street = m_plan.trees[i].street;
            m_plan.streets[street].treeBegin = i;
            while (i < count && m_plan.trees[i].street == street)
                ++i;
            m_plan.streets[street].treeEnd = i;
        }
    }

    QString houseNumber(const Street &street)
    {
        // Most calls are about a tree in the inventory.
        if (street.treeEnd > street.treeBegin && m_rng.chance(0.6))
            return QString::number(
                m_plan.trees[m_rng.between(street.treeBegin, street.treeEnd - 1)].number);
        QString number = QString::number(m_rng.between(1, street.maxNumber));
        if (m_rng.chance(0.05))
            number += QLatin1Char("ABCR"[m_rng.below(4)]);
        return number;
    }

    void planComplaints()
    {
        if (m_plan.streets.empty())
            return;
        std::array<int, kComplaintKinds.size()> weights{};
        for (std::size_t i = 0; i < kComplaintKinds.size(); ++i)
            weights[i] = kComplaintKinds[i].weight;
        const int span = int(m_today - m_firstDay + 1);
        std::array<qint64, 3> storms{};
        for (qint64 &storm : storms)
            storm = m_firstDay + m_rng.between(20, span - 10);

        m_plan.complaints.resize(m_size.complaints);
        for (ComplaintPlan &c : m_plan.complaints) {
            qint64 day;
            c.storm = m_rng.chance(0.08);
            if (c.storm) {
                day = std::min(m_today, m_rng.pick(storms) + m_rng.below(4));
                c.kind = m_rng.below(int(kStormKinds.size()));
            } else {
                day = m_firstDay + m_rng.below(span);
                // Few calls reach the office at weekends.
                if (QDate::fromJulianDay(day).dayOfWeek() > 5 && m_rng.chance(0.7))
                    day = std::max(m_firstDay, day - m_rng.between(1, 2));
                c.kind = m_rng.weighted(weights);
            }
            c.received = std::min(officeMoment(m_rng, day), m_now - m_rng.below(1800));
            c.street = m_byLength.draw(m_rng);
            c.address = houseNumber(m_plan.streets[c.street]);
            // The nearest major intersection is mostly one of the main roads.
            if (m_rng.chance(0.7)) {
                const int nmi = m_rng.chance(0.6) ? m_majors[m_rng.below(int(m_majors.size()))]
                                                  : m_byLength.draw(m_rng);
                c.nmi = nmi == c.street ? -1 : nmi;
            }
        }
        // Complaint numbers grow with the date they came in.
        std::stable_sort(
            m_plan.complaints.begin(), m_plan.complaints.end(),
            [](const ComplaintPlan &a, const ComplaintPlan &b) { return a.received < b.received; });

        std::array<int, 6> counts{};
        for (ComplaintPlan &c : m_plan.complaints) {
            c.status = pickStatus(c);
            ++counts[c.status - '0'];
        }
        // Every status appears at least once (taken from the oldest complaints,
        // where any status is plausible).
        for (int status = 0; status < 6; ++status) {
            if (counts[status] > 0)
                continue;
            for (ComplaintPlan &c : m_plan.complaints) {
                if (counts[c.status - '0'] > 1) {
                    --counts[c.status - '0'];
                    c.status = char('0' + status);
                    ++counts[status];
                    break;
                }
            }
        }
        for (ComplaintPlan &c : m_plan.complaints) {
            const qint64 received = dayOf(c.received);
            if (c.status != '0' && received < m_today && m_rng.chance(0.85))
                c.inspectionDay = std::min(m_lastDay, received + m_rng.between(1, 21));
        }
    }

    char pickStatus(const ComplaintPlan &c)
    {
        const qint64 age = m_today - dayOf(c.received);
        if (age < 3 || (age < 14 && m_rng.chance(0.6)))
            return '0';
        static constexpr std::array<int, 6> kNoWork = {4, 30, 45, 0, 15, 6};
        static constexpr std::array<int, 6> kRecent = {10, 8, 10, 45, 7, 20};
        static constexpr std::array<int, 6> kOld = {3, 10, 14, 12, 5, 50};
        const std::array<int, 6> &weights = c.complaintKind().job == Job::Other ? kNoWork
                                            : age < 60                          ? kRecent
                                                                                : kOld;
        return char('0' + m_rng.weighted(weights));
    }

    int pickCrew(Job job, bool storm)
    {
        CrewKind wanted = CrewKind::Tree;
        switch (job) {
        case Job::Stump: wanted = CrewKind::Stump; break;
        case Job::Plant: wanted = m_rng.chance(0.7) ? CrewKind::Planting : CrewKind::Tree; break;
        case Job::Remove:
            wanted = m_rng.chance(0.35) ? CrewKind::Contractor : CrewKind::Tree;
            break;
        case Job::Prune:
        case Job::Other: wanted = m_rng.chance(0.15) ? CrewKind::Contractor : CrewKind::Tree; break;
        }
        if (storm && m_rng.chance(0.5))
            wanted = CrewKind::Storm;
        std::vector<int> fitting;
        for (int i = 0; i < int(m_plan.crews.size()); ++i) {
            if (m_plan.crews[i].kind == wanted)
                fitting.push_back(i);
        }
        if (fitting.empty())
            return m_rng.below(int(m_plan.crews.size()));
        return fitting[m_rng.below(int(fitting.size()))];
    }

    void planWorkOrders()
    {
        if (m_plan.complaints.empty() || m_plan.crews.empty())
            return;
        // Work orders are issued from complaints that need work or were closed.
        std::vector<int> eligible;
        for (int i = 0; i < int(m_plan.complaints.size()); ++i) {
            const char status = m_plan.complaints[i].status;
            if (status == '3' || status == '5')
                eligible.push_back(i);
        }
        if (eligible.empty()) {
            for (int i = 0; i < int(m_plan.complaints.size()); ++i)
                eligible.push_back(i);
        }

        m_plan.workOrders.resize(m_size.workOrders);
        for (WorkOrderPlan &w : m_plan.workOrders) {
            w.complaint = eligible[m_rng.below(int(eligible.size()))];
            ComplaintPlan &c = m_plan.complaints[w.complaint];
            w.job = c.complaintKind().job == Job::Other ? Job::Prune : c.complaintKind().job;
            // After a removal comes the stump grinding.
            if (c.workOrders > 0 && w.job == Job::Remove)
                w.job = Job::Stump;
            ++c.workOrders;
            switch (w.job) {
            case Job::Prune: w.duration = m_rng.chance(0.6) ? 0.5 : 1; break;
            case Job::Remove:
                w.duration = std::array{1.0, 1.0, 1.5, 2.0, 3.0}[m_rng.below(5)];
                break;
            case Job::Stump: w.duration = 0.5; break;
            case Job::Plant: w.duration = m_rng.chance(0.7) ? 0.5 : 1; break;
            case Job::Other: break;
            }
            w.crew = pickCrew(w.job, c.storm);

            const qint64 base = c.inspectionDay ? c.inspectionDay : dayOf(c.received) + 1;
            const qint64 createdDay = std::min(m_lastDay, base + m_rng.below(8));
            w.created = bounded(officeMoment(m_rng, createdDay), c.received + 60, m_now);
            const int room = std::max(0, int(m_lastDay - dayOf(w.created)));
            const bool complete =
                c.status == '5' || (c.status == '3' ? m_rng.chance(0.2) : m_rng.chance(0.5));
            if (complete) {
                w.startDay = dayOf(w.created) + m_rng.between(0, std::min(30, room));
                const int left = std::max(0, int(m_lastDay - w.startDay));
                const int work = int(std::ceil(w.duration)) - 1;
                const qint64 closeDay = w.startDay + std::min(left, work + m_rng.between(0, 5));
                w.closed = bounded(closeDay * kDay + m_rng.between(10 * 3600, kOfficeCloses),
                                   w.created, m_now);
            } else {
                w.startDay = dayOf(w.created) + m_rng.between(1, 30);
            }
            c.lastWork = std::max(c.lastWork, w.closed ? w.closed : w.created);
        }
        // Work-order numbers grow with the day they were issued.
        std::stable_sort(
            m_plan.workOrders.begin(), m_plan.workOrders.end(),
            [](const WorkOrderPlan &a, const WorkOrderPlan &b) { return a.created < b.created; });
    }

private:
    const DemoSize &m_size;
    Random &m_rng;
    Moment m_now;
    qint64 m_today;
    // The office's work is done up to yesterday; today only brings new calls.
    // (Later times today would lie in the future when the demo is made in the morning.)
    qint64 m_lastDay;
    qint64 m_firstDay;
    WeightedIndex m_byLength;
    std::vector<int> m_majors;
    Plan m_plan;
};

// ---------------------------------------------------------------------------
// Writing

// One prepared INSERT reused for every row of a table.
class Inserter
{
public:
    Inserter(Database &db, const QString &table, const QStringList &columns) : m_query(db.sql())
    {
        QString placeholders = u"?"_s;
        for (qsizetype i = 1; i < columns.size(); ++i)
            placeholders += u",?"_s;
        m_prepared = m_query.prepare(u"INSERT INTO "_s + table + u" ("_s + columns.join(u',') +
                                     u") VALUES ("_s + placeholders + u")"_s);
    }
    bool isPrepared() const { return m_prepared; }

    Inserter &operator<<(const QVariant &value)
    {
        m_query.bindValue(m_position++, value);
        return *this;
    }
    bool exec()
    {
        m_position = 0;
        return m_query.exec();
    }
    QVariant lastInsertId() const { return m_query.lastInsertId(); }
    QString errorText() const { return describeSqlError(m_query); }

private:
    QSqlQuery m_query;
    bool m_prepared = false;
    int m_position = 0;
};

const QVariant kNull = QVariant(QMetaType::fromType<QString>());

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? kNull : QVariant(text);
}

class Writer
{
public:
    Writer(const Plan &plan, const Planner &planner, Random &rng, const QString &folder,
           const QDate &today)
        : m_plan(plan), m_planner(planner), m_rng(rng), m_folder(folder), m_today(today)
    {
    }

    QString error() const { return m_error; }

    bool writeStreets(Database &db)
    {
        Inserter insert(db, u"StreetList"_s, {u"StreetName"_s});
        if (!insert.isPrepared())
            return fail(db, insert);
        for (const Street &street : m_plan.streets) {
            insert << street.name;
            if (!insert.exec())
                return fail(db, insert);
        }
        return true;
    }

    bool writeInventory(Database &db)
    {
        Inserter codes(db, u"TreeCodes_ALL"_s, {u"Code"_s, u"Common_Name"_s, u"Botanical_Name"_s});
        if (!codes.isPrepared())
            return fail(db, codes);
        for (const Species &species : kSpecies) {
            codes << QString::fromLatin1(species.code) << QString::fromLatin1(species.common)
                  << QString::fromLatin1(species.botanical);
            if (!codes.exec())
                return fail(db, codes);
        }

        Inserter insert(db, u"Inventory"_s,
                        {u"Tree_ID"_s, u"Address"_s, u"Address_Number"_s, u"Side"_s, u"Species"_s,
                         u"DBH"_s, u"Condition"_s, u"Date_Inventoried"_s});
        if (!insert.isPrepared())
            return fail(db, insert);
        static constexpr std::array<int, 3> kSideWeights = {80, 15, 5};
        static const std::array<QString, 3> kSides = {u"Front"_s, u"Side"_s, u"Median"_s};
        static constexpr std::array<int, 5> kConditionWeights = {45, 35, 12, 4, 4};
        static const std::array<QString, 5> kConditions = {u"Good"_s, u"Fair"_s, u"Poor"_s,
                                                           u"Critical"_s, u"Dead"_s};
        // One survey, street by street over a summer some years ago.
        const qint64 surveyStart = QDate(m_today.year() - 4, 5, 1).toJulianDay();
        for (int i = 0; i < int(m_plan.trees.size()); ++i) {
            const Tree &tree = m_plan.trees[i];
            const Species &species = kSpecies[tree.species];
            const double u = m_rng.unit();
            const int dbh = std::max(1, int(std::lround(species.maxDbh * (0.15 + 0.85 * u))));
            const qint64 surveyDay =
                surveyStart + qint64(i) * 150 / std::max<qsizetype>(1, m_plan.trees.size());
            const QString &side = kSides[m_rng.weighted(kSideWeights)];
            const QVariant condition =
                tree.species == kStumpSpecies
                    ? kNull
                    : QVariant(kConditions[m_rng.weighted(kConditionWeights)]);
            insert << treeId(i) << m_plan.streets[tree.street].name << QString::number(tree.number)
                   << side << QString::fromLatin1(species.code) << dbh << condition
                   << dayText(surveyDay);
            if (!insert.exec())
                return fail(db, insert);
        }
        return true;
    }

    bool writeKorva(Database &db)
    {
        return writeCrews(db) && writeConfig(db) && writeComplaints(db) && writeWorkOrders(db);
    }

private:
    bool fail(Database &db, const Inserter &insert)
    {
        m_error = u"%1: %2"_s.arg(QDir::toNativeSeparators(db.path()), insert.errorText());
        return false;
    }
    bool fail(Database &db)
    {
        m_error = u"%1: %2"_s.arg(QDir::toNativeSeparators(db.path()), db.errorText());
        return false;
    }

    bool writeCrews(Database &db)
    {
        Inserter insert(db, u"Crews"_s, {u"Code"_s, u"Description"_s});
        if (!insert.isPrepared())
            return fail(db, insert);
        for (const Crew &crew : m_plan.crews) {
            insert << crew.code << crew.name;
            if (!insert.exec())
                return fail(db, insert);
        }
        return true;
    }

    bool writeConfig(Database &db)
    {
        // The demo inventory lies beside the demo databases.
        const QString location = QDir(m_folder).absolutePath();
        const QVariant rows = db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Config"_s));
        if (!rows.isValid())
            return fail(db);
        SqlStatement statement(rows.toInt() > 0 ? u"UPDATE Config SET PELO_Location="_s
                                                : u"INSERT INTO Config (PELO_Location) VALUES ("_s);
        statement.bind(location);
        if (rows.toInt() == 0)
            statement.add(u")"_s);
        return db.run(statement) || fail(db);
    }

    QString contact()
    {
        const int form = m_rng.weighted(std::array{60, 15, 10, 5, 10});
        if (form == 4)
            return {};
        if (form == 3)
            return u"Anonymous"_s;
        const QString first = QString::fromLatin1(m_rng.pick(kFirstNames));
        const QString last = QString::fromLatin1(m_rng.pick(kLastNames));
        QString text = first + u' ' + last;
        if (form == 0) {
            text += u", 555-01%1"_s.arg(m_rng.below(100), 2, 10, QLatin1Char('0'));
        } else if (form == 1) {
            QString user = first.left(1) + last;
            user.remove(u'\'');
            text += u", "_s + user.toLower() + u"@example.com"_s;
        }
        return text;
    }

    bool writeComplaints(Database &db)
    {
        Inserter insert(db, u"Complaints"_s,
                        {u"Complaint_Date"_s, u"Street"_s, u"Address_Num"_s, u"NMI"_s,
                         u"Description"_s, u"Contact"_s, u"Status"_s, u"Inspection_Date"_s,
                         u"Complaint_Note"_s, u"Local_ID"_s, u"LastUpDated"_s});
        if (!insert.isPrepared())
            return fail(db, insert);
        m_complaintIds.reserve(m_plan.complaints.size());
        // The town's service-request numbers, shared with other departments.
        int serviceRequest = 1200;
        for (const ComplaintPlan &c : m_plan.complaints) {
            QString note;
            if (m_rng.chance(0.8)) {
                note = QString::fromLatin1(m_rng.pick(kComplaintNotes));
                if (m_rng.chance(0.3))
                    note += u' ' + QString::fromLatin1(m_rng.pick(kComplaintNotes));
            }
            QString localId;
            serviceRequest += m_rng.between(1, 6);
            if (m_rng.chance(0.3)) {
                localId = u"SR-%1-%2"_s.arg(QDate::fromJulianDay(dayOf(c.received)).year())
                              .arg(serviceRequest, 5, 10, QLatin1Char('0'));
            }
            const QString contactText = contact();
            const Moment lastUpdated = m_planner.lastUpdated(m_rng, c);
            insert << momentText(c.received) << m_plan.streets[c.street].name << c.address
                   << (c.nmi >= 0 ? QVariant(m_plan.streets[c.nmi].name) : kNull)
                   << QString::fromLatin1(c.complaintKind().description) << textOrNull(contactText)
                   << QString(QLatin1Char(c.status))
                   << (c.inspectionDay ? QVariant(dayText(c.inspectionDay)) : kNull)
                   << (note.isEmpty() ? kNull : QVariant(rtfNote(note))) << textOrNull(localId)
                   << momentText(lastUpdated);
            if (!insert.exec())
                return fail(db, insert);
            m_complaintIds.push_back(insert.lastInsertId().toLongLong());
        }
        return true;
    }

    // Up to count inventory trees of a street around a house number.
    std::vector<int> treesNear(const Street &street, double number, int count) const
    {
        std::vector<int> ids;
        if (street.treeEnd <= street.treeBegin)
            return ids;
        const auto begin = m_plan.trees.begin() + street.treeBegin;
        const auto end = m_plan.trees.begin() + street.treeEnd;
        auto at = std::lower_bound(begin, end, number,
                                   [](const Tree &tree, double n) { return tree.number < n; });
        if (at == end)
            --at;
        int first = int(at - m_plan.trees.begin());
        first = std::max(street.treeBegin, std::min(first, street.treeEnd - count));
        for (int i = first; i < street.treeEnd && int(ids.size()) < count; ++i)
            ids.push_back(i);
        return ids;
    }

    bool writeWorkOrders(Database &db)
    {
        static const std::array<QString, 19> kFlags = {
            u"Prune"_s,          u"Remove"_s,     u"StumpGrind"_s,   u"Plant"_s,
            u"Mulch"_s,          u"Fertilize"_s,  u"CableBrace"_s,   u"OtherTask1"_s,
            u"OtherTask2"_s,     u"Chipper"_s,    u"Crew"_s,         u"StumpGrinder"_s,
            u"DumpTruck"_s,      u"AerialLift"_s, u"PoliceDetail"_s, u"OverheadWire"_s,
            u"Overhead_Other"_s, u"Contract"_s,   u"Other_Equip"_s,
        };
        enum Flag {
            Prune,
            Remove,
            StumpGrind,
            Plant,
            Mulch,
            Fertilize,
            CableBrace,
            OtherTask1,
            OtherTask2,
            Chipper,
            CrewFlag,
            StumpGrinder,
            DumpTruck,
            AerialLift,
            PoliceDetail,
            OverheadWire,
            Overhead_Other,
            Contract,
            Other_Equip,
        };
        QStringList columns = {
            u"ComplaintNumber"_s, u"Street"_s,    u"Address_Num"_s, u"NMI"_s,
            u"Priority"_s,        u"CrewCode"_s,  u"StartDate"_s,   u"Duration"_s,
            u"NumberStaff"_s,     u"Completed"_s, u"Date_Closed"_s, u"ReinspectDate"_s,
            u"IsStormDamage"_s,   u"PELO_IDs"_s,  u"WO_Note"_s,     u"Local_ID"_s};
        for (const QString &flag : kFlags)
            columns << flag;
        Inserter insert(db, u"WorkOrders"_s, columns);
        if (!insert.isPrepared())
            return fail(db, insert);

        int purchaseOrder = 4100;
        for (const WorkOrderPlan &w : m_plan.workOrders) {
            const ComplaintPlan &c = m_plan.complaints[w.complaint];
            const Street &street = m_plan.streets[c.street];
            const Crew &crew = m_plan.crews[w.crew];
            const bool contractor = crew.kind == CrewKind::Contractor;
            const bool wires = c.complaintKind().wires || m_rng.chance(0.08);

            std::array<bool, kFlags.size()> flags{};
            QString priority;
            int staff = 2;
            QString task;
            switch (w.job) {
            case Job::Prune:
            case Job::Other:
                flags[Prune] = flags[Chipper] = flags[CrewFlag] = true;
                flags[AerialLift] = m_rng.chance(0.6);
                flags[DumpTruck] = m_rng.chance(0.3);
                flags[CableBrace] = m_rng.chance(0.03);
                priority = QString::number(1 + m_rng.weighted(std::array{10, 40, 50}));
                staff = m_rng.between(2, 3);
                task = QString::fromLatin1(m_rng.pick(std::array{
                    "Prune for clearance over the sidewalk and street.",
                    "Crown clean, remove dead wood.", "Raise the canopy to 14 ft over the road.",
                    "Clear branches from the street light.", "Remove the broken limb."}));
                break;
            case Job::Remove:
                flags[Remove] = flags[Chipper] = flags[CrewFlag] = flags[DumpTruck] = true;
                flags[AerialLift] = m_rng.chance(0.7);
                flags[StumpGrind] = flags[StumpGrinder] = m_rng.chance(0.4);
                priority = QString::number(1 + m_rng.weighted(std::array{30, 60, 10}));
                staff = m_rng.between(3, 5);
                task = QString::fromLatin1(
                    m_rng.pick(std::array{"Remove the tree to the ground.",
                                          "Remove the dead tree, leave the stump low for grinding.",
                                          "Take down in sections, tight spot next to the house."}));
                break;
            case Job::Stump:
                flags[StumpGrind] = flags[StumpGrinder] = flags[CrewFlag] = true;
                flags[DumpTruck] = m_rng.chance(0.3);
                priority = m_rng.chance(0.8) ? u"3"_s : u"2"_s;
                staff = m_rng.between(1, 2);
                task = u"Grind the stump 6 in. below grade, backfill with loam and seed."_s;
                break;
            case Job::Plant:
                flags[Plant] = flags[Mulch] = flags[DumpTruck] = flags[CrewFlag] = true;
                flags[Fertilize] = m_rng.chance(0.3);
                priority = u"3"_s;
                staff = m_rng.between(2, 3);
                task = u"Plant a 2 in. caliper tree, water bag and mulch ring."_s;
                break;
            }
            if (c.storm)
                priority = u"1"_s;
            flags[OverheadWire] = wires;
            flags[PoliceDetail] = m_rng.chance(street.major ? 0.5 : 0.08);
            flags[OtherTask1] = m_rng.chance(0.02);
            flags[OtherTask2] = m_rng.chance(0.01);
            flags[Overhead_Other] = m_rng.chance(0.02);
            flags[Other_Equip] = m_rng.chance(0.03);
            flags[Contract] = contractor;

            std::vector<int> trees;
            if (w.job != Job::Plant && m_rng.chance(0.65)) {
                trees = treesNear(street, val(c.address),
                                  w.job == Job::Remove ? 1 : m_rng.between(1, 3));
            }
            QStringList treeIds;
            for (int tree : trees)
                treeIds << treeId(tree);
            QString note = task;
            if (!trees.empty()) {
                const Tree &tree = m_plan.trees[trees.front()];
                note += u" Tree: "_s + QString::fromLatin1(kSpecies[tree.species].common) + u'.';
            }
            const QString extra = QString::fromLatin1(m_rng.pick(kWorkNotes));
            if (!extra.isEmpty())
                note += u' ' + extra;

            QVariant reinspect = kNull;
            if (w.closed && w.job == Job::Plant)
                reinspect = dayText(dayOf(w.closed) + 365);
            else if (m_rng.chance(0.05))
                reinspect = dayText(w.startDay + m_rng.between(90, 180));

            insert << QString::number(m_complaintIds[w.complaint]) << street.name << c.address
                   << (c.nmi >= 0 ? QVariant(m_plan.streets[c.nmi].name) : kNull) << priority
                   << crew.code << dayText(w.startDay) << w.duration << staff << (w.closed ? 1 : 0)
                   << (w.closed ? QVariant(momentText(w.closed)) : kNull) << reinspect
                   << (c.storm ? 1 : 0) << textOrNull(treeIds.join(u',')) << rtfNote(note)
                   << (contractor ? QVariant(u"PO %1"_s.arg(++purchaseOrder)) : kNull);
            for (bool flag : flags)
                insert << (flag ? 1 : 0);
            if (!insert.exec())
                return fail(db, insert);
        }
        return true;
    }

    const Plan &m_plan;
    const Planner &m_planner;
    Random &m_rng;
    QString m_folder;
    QDate m_today;
    QString m_error;
    std::vector<qint64> m_complaintIds;
};

// Rows go in several times faster when the search indexes are built once
// afterwards instead of being kept up to date row by row. Drops the indexes of
// the big tables and returns their own CREATE statements, to be run again by
// restoreIndexes() in the same transaction.
bool takeIndexes(Database &db, QStringList *definitions)
{
    SqlStatement select(u"SELECT name, sql FROM sqlite_master WHERE type='index' "
                        "AND sql IS NOT NULL AND tbl_name IN (?,?)"_s);
    select.values = {u"Complaints"_s, u"WorkOrders"_s};
    QSqlQuery query = db.exec(select);
    if (!query.isActive())
        return false;
    QStringList names;
    while (query.next()) {
        names << query.value(0).toString();
        *definitions << query.value(1).toString();
    }
    query = QSqlQuery();
    for (const QString &name : std::as_const(names)) {
        // An index name cannot be bound; it comes from the file's own catalog.
        QString quoted = name;
        quoted.replace(u'"', u"\"\""_s);
        if (!db.run(u"DROP INDEX \""_s + quoted + u'"'))
            return false;
    }
    return true;
}

bool restoreIndexes(Database &db, const QStringList &definitions)
{
    for (const QString &definition : definitions) {
        if (!db.run(definition))
            return false;
    }
    return true;
}

} // namespace

int maxDemoStreets()
{
    Random rng(0);
    return int(streetNamePool(rng).size());
}

bool generateDemoData(const QString &folder, const DemoSize &size, QString *error,
                      const QString &inventoryFolder)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (size.streets < 0 || size.crews < 0 || size.complaints < 0 || size.workOrders < 0 ||
        size.trees < 0)
        return failed(u"The demo sizes must not be negative."_s);
    if (size.streets > maxDemoStreets())
        return failed(u"The demo data can name at most %1 streets."_s.arg(maxDemoStreets()));
    if (size.complaints > 0 && size.streets == 0)
        return failed(u"Demo complaints need at least one street."_s);
    if (size.workOrders > 0 && (size.complaints == 0 || size.crews == 0))
        return failed(u"Demo work orders need at least one complaint and one crew."_s);
    if (size.trees > 999999)
        return failed(u"The demo inventory holds at most 999999 trees."_s);
    if (size.trees > 0 && size.streets == 0)
        return failed(u"Demo inventory trees need at least one street."_s);

    const QString pelo = peloPath(folder);
    if (QFileInfo::exists(pelo))
        return failed(u"%1 already exists; the demo inventory was not written."_s.arg(
            QDir::toNativeSeparators(pelo)));

    Database korva;
    Database streets;
    if (!korva.open(korvaPath(folder)))
        return failed(korva.errorText());
    if (!streets.open(streetsPath(folder)))
        return failed(streets.errorText());
    // A demo office starts with no history.
    korva.setAuditing(false);
    streets.setAuditing(false);
    Database inventory;
    if (!inventory.open(pelo, Database::OpenMode::Create))
        return failed(inventory.errorText());

    auto abandon = [&](const QString &why) {
        // Rolling back a transaction that never began or already ended is harmless.
        korva.rollback();
        streets.rollback();
        inventory.rollback();
        inventory.close();
        for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s})
            QFile::remove(pelo + suffix);
        return failed(why);
    };
    for (Database *db : {&korva, &streets, &inventory}) {
        if (!db->beginTransaction())
            return abandon(db->errorText());
    }
    if (!createPeloSchema(inventory))
        return abandon(inventory.errorText());
    QStringList indexes;
    if (!takeIndexes(korva, &indexes))
        return abandon(korva.errorText());

    Random rng(size.seed);
    const QDateTime now = Clock::now();
    Planner planner(size, rng, now);
    const Plan plan = planner.make();
    Writer writer(plan, planner, rng, inventoryFolder.isEmpty() ? folder : inventoryFolder,
                  now.date());
    if (!writer.writeStreets(streets) || !writer.writeInventory(inventory) ||
        !writer.writeKorva(korva))
        return abandon(writer.error());
    if (!restoreIndexes(korva, indexes))
        return abandon(korva.errorText());
    // Statistics of the filled tables, as the start-up would gather them.
    if (!korva.run(u"ANALYZE"_s))
        return abandon(korva.errorText());
    // The inventory first: a demo whose KORVA.MDB stayed empty is easier to
    // notice and redo than one that points at a missing inventory.
    for (Database *db : {&inventory, &streets, &korva}) {
        if (!db->commit())
            return abandon(db->errorText());
    }
    return true;
}

} // namespace korva::data
