/*
 * Drives PenModel through plugging, pulling, copying and ejecting pens, and checks which row each
 * pen gets and what that row shows. The table-driven placement tests hand a short script to play()
 * and read the rows back through lettersOf() and statesOf(), or a variant of them; the others call
 * the model directly. Two questions are kept apart throughout: letterAt() tells which letter a row
 * shows, even after its pen has left, while slotOf() tells where a pen that is present sits, or
 * -1. Several tests attach a QAbstractItemModelTester before the first change, so that broken row
 * signals fail the test too.
 */
#include "feedback/penmodel.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

static void initResources()
{
    Q_INIT_RESOURCE(vexo_resources);
}

namespace {

// Plays a script on the model: "+E" plugs E, "-E" pulls it out, "*E" marks it
// on copy, "=2:EFG" lays out two slots with the pens E, F and G, "@E:p1" tells
// that pen E is in port p1, "#p1,p2" gives the learned ports.
void play(PenModel &model, const QStringList &script)
{
    for (const QString &step : script) {
        // The letter is the second character of a plug, pull, mark or port step. The layout and
        // port list steps do not use it. A step must not be empty, because at(0) is read without a
        // check.
        const QChar letter = step.size() > 1 ? step.at(1) : QChar();
        switch (step.at(0).unicode()) {
        case '+':
            model.addPen(letter);
            break;
        case '-':
            model.removePen(letter);
            break;
        case '*':
            model.markOnCopy(letter);
            break;
        case '@':
            // In "@E:p1" the port starts at index 3. "@E:" therefore passes an empty string, which
            // the port tests use for a pen with no port told.
            model.setPenPort(letter, step.mid(3));
            break;
        case '#':
            model.setPortLayout(PortLayout(step.mid(1).split(QLatin1Char(','), Qt::SkipEmptyParts)));
            break;
        case '=': {
            // For "=2:EFG" the colon is at index 2, so mid(1, 1) gives the count 2 and mid(3)
            // gives the pens E, F and G. More pens than slots may be given on purpose.
            const qsizetype colon = step.indexOf(QLatin1Char(':'));
            Tools::PenList pens;
            for (QChar c : step.mid(colon + 1))
                pens.append(c);
            model.setTotalPens(step.mid(1, colon - 1).toInt(), pens);
            break;
        }
        default:
            // QFAIL records the failure and returns from play() only; the calling test function
            // carries on with the rest of its checks.
            QFAIL(qPrintable(QStringLiteral("bad script step ") + step));
        }
    }
}

// Gives one character per row, so the position in the string is the row number. A dot stands for a
// row with no letter; a row whose pen was pulled still gives the old letter.
QString lettersOf(const PenModel &model)
{
    QString letters;
    for (int row = 0; row < model.totalPens(); ++row) {
        const QString letter = model.letterAt(row);
        letters += letter.isEmpty() ? QStringLiteral(".") : letter;
    }
    return letters;
}

// Lets a whole layout be compared in one QCOMPARE. In the expected lists 0 is a free lamp, 1 a
// plugged pen and 2 a pen on copy.
QList<int> statesOf(const PenModel &model)
{
    QList<int> states;
    for (int row = 0; row < model.totalPens(); ++row)
        states.append(model.stateAt(row));
    return states;
}

// A language in which only the lamp texts are known, under the model's own context.
class LampTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string tells Qt that this translator does not know the text, so the source text
        // is used. The check of the context makes the test fail if the model looks its texts up
        // under another name.
        if (qstrcmp(context, "PenModel") != 0)
            return {};
        if (qstrcmp(sourceText, "USB pen %1: %2") == 0)
            return QStringLiteral("Pendrive %1: %2");
        if (qstrcmp(sourceText, "plugged in") == 0)
            return QStringLiteral("ligada");
        if (qstrcmp(sourceText, "Free USB port") == 0)
            return QStringLiteral("Porta USB livre");
        return {};
    }
    // A QTranslator with no file loaded counts as empty, and installTranslator() returns false for
    // an empty one. Without this override the QVERIFY around the installation would fail.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestPenModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWithThreeFreeSlots();
    void lowestFreeSlot_data();
    void lowestFreeSlot();
    void lampsFollowPorts_data();
    void lampsFollowPorts();
    void newPortsAreAnnounced();
    void namedPortsAreInTheCaptions();
    void plugRefreshesOnlyItsRow();
    void plugWithoutFreeSlotChangesNothing();
    void layoutFollowsTotal();
    void decorationIsTheLampOfTheState_data();
    void decorationIsTheLampOfTheState();
    void noOtherRoleHasData_data();
    void noOtherRoleHasData();
    void lampsReadAsLetterAndState();
    void lampTextsAreTranslated();
    void captionsSayWhatEachPenDoes_data();
    void captionsSayWhatEachPenDoes();
    void endedLampsStayAfterTheEject_data();
    void endedLampsStayAfterTheEject();
    void endToldAfterTheEjectStillShows();
    void smallerLayoutKeepsEndedLamps();
    void newJobForgetsEndedLamps();
    void failedLampIsCrossedOut();
};

void TestPenModel::initTestCase()
{
    initResources();
    // A QPixmap built from a missing path is null and raises no error. Checking one lamp here
    // stops the run at once, since Qt Test skips the test functions when initTestCase() fails.
    QVERIFY(!QPixmap(QStringLiteral(":/ledGray.png")).isNull());
}

void TestPenModel::startsWithThreeFreeSlots()
{
    PenModel model;
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(statesOf(model), QList<int>({0, 0, 0}));
    QCOMPARE(lettersOf(model), QStringLiteral("..."));
}

// The column "hidden" lists letters for which slotOf() must give -1. These are pens that were
// pulled, never got a slot or were dropped by a new layout, and some of their letters still show
// in "letters".
void TestPenModel::lowestFreeSlot_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("hidden");

    QTest::newRow("plug into an empty layout") << QStringList{"+E"} << QList<int>{1, 0, 0} << "E.."
                                               << "";
    QTest::newRow("pens fill slots in arrival order") << QStringList{"+E", "+F", "+G"} << QList<int>{1, 1, 1} << "EFG"
                                                      << "";
    QTest::newRow("freed slot 0 is taken by the next pen")
        << QStringList{"=2:EF", "-E", "+G"} << QList<int>{1, 1} << "GF"
        << "E";
    QTest::newRow("gap in the middle is filled first")
        << QStringList{"=3:EFG", "-F", "+H"} << QList<int>{1, 1, 1} << "EHG"
        << "F";
    // The layout starts as EFGH. Pulling G and E frees rows 2 and 0; J then takes row 0 and K row
    // 2, which gives JFKH. The order in which the rows were freed does not matter.
    QTest::newRow("lowest of two gaps first")
        << QStringList{"=4:EFGH", "-G", "-E", "+J", "+K"} << QList<int>{1, 1, 1, 1} << "JFKH"
        << "EG";
    QTest::newRow("plug with all slots taken") << QStringList{"=2:EF", "+G"} << QList<int>{1, 1} << "EF"
                                               << "G";
    QTest::newRow("mark a plugged pen") << QStringList{"=2:EF", "*F"} << QList<int>{1, 2} << "EF"
                                        << "";
    // Marking a pen that has no row yet gives it the lowest free one, so E goes straight to state
    // 2 in row 0. With no free row, as in the next case, the mark changes nothing.
    QTest::newRow("mark places an unplaced pen first") << QStringList{"=2:", "*E"} << QList<int>{2, 0} << "E."
                                                       << "";
    QTest::newRow("mark without a free slot") << QStringList{"=1:E", "*F"} << QList<int>{1} << "E"
                                              << "F";
    QTest::newRow("layout shows only the first pens") << QStringList{"=2:EFG"} << QList<int>{1, 1} << "EF"
                                                      << "G";
    QTest::newRow("pulled pen leaves its letter behind a grey lamp")
        << QStringList{"=2:EF", "-F"} << QList<int>{1, 0} << "EF"
        << "F";
    QTest::newRow("yellow pen pulled out") << QStringList{"=2:EF", "*E", "-E"} << QList<int>{0, 1} << "EF"
                                           << "E";
    QTest::newRow("pulling an unknown pen") << QStringList{"=2:E", "-Z"} << QList<int>{1, 0} << "E."
                                            << "Z";
    // The second layout puts H in row 0 and frees rows 1 and 2, which go on showing F and G. All
    // three old pens are gone for slotOf().
    QTest::newRow("new layout keeps old letters of free slots")
        << QStringList{"=3:EFG", "=3:H"} << QList<int>{1, 0, 0} << "HFG"
        << "EFG";
    QTest::newRow("no slots at all") << QStringList{"=0:E", "+F", "*G"} << QList<int>{} << ""
                                     << "EFG";
}

void TestPenModel::lowestFreeSlot()
{
    QFETCH(QStringList, script);
    QFETCH(QList<int>, states);
    QFETCH(QString, letters);
    QFETCH(QString, hidden);

    PenModel model;
    // Attached before the script runs, so that it watches each row insertion, removal and data
    // change, and reports a breach as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    play(model, script);

    QCOMPARE(statesOf(model), states);
    QCOMPARE(lettersOf(model), letters);
    for (QChar letter : hidden)
        QCOMPARE(model.slotOf(letter), -1);
    for (int row = 0; row < states.size(); ++row) {
        // Free rows are left out, because a letter left behind there must not lead back to the
        // row; the loop above covers those letters. The dots in the expected string keep its index
        // equal to the row.
        if (states.at(row) != PenModel::Free)
            QCOMPARE(model.slotOf(letters.at(row)), row);
    }
}

// A port's place in the learned list is the row of its lamp. The column "letters" shows a dot for
// each free lamp, whatever letter it kept, and "ports" is the list the model must hold at the end.
void TestPenModel::lampsFollowPorts_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QStringList>("ports");

    const QStringList abc{"a", "b", "c"};
    // Port c is third in the list, so E lights row 2; port a is first, so F lights row 0. Arrival
    // order alone would have given EF.
    QTest::newRow("a pen takes its port's lamp")
        << QStringList{"#a,b,c", "=3:", "@E:c", "+E", "@F:a", "+F"} << "F.E" << abc;
    QTest::newRow("the same port, another pen and letter")
        << QStringList{"#a,b,c", "=3:", "@E:b", "+E", "-E", "@G:b", "+G"} << ".G." << abc;
    QTest::newRow("a pen with no port takes the lowest free lamp")
        << QStringList{"#a,b,c", "=3:", "@E:a", "+E", "+F"} << "EF." << abc;
    // F has no port and takes row 0, the lamp of port a. When E arrives in port a that lamp is
    // held, so E falls back to the lowest free row, 1, and F is not pushed out.
    QTest::newRow("a port's lamp held by a pen with no port")
        << QStringList{"#a,b,c", "=3:", "+F", "@E:a", "+E"} << "FE." << abc;
    // No ports are taught, so x becomes the first port and y the second as pens arrive in them. G
    // arrives in y when both lamps are free again and still gets row 1, not the lowest free row.
    QTest::newRow("ports learned in the order of first use")
        << QStringList{"=3:", "@E:x", "+E", "@F:y", "+F", "-E", "@G:y", "-F", "+G"} << ".G." << QStringList{"x", "y"};
    // Port c belongs to row 2, but the layout has rows 0 and 1 only. E gets no lamp at all rather
    // than one of the two free ones, which stand for other ports.
    QTest::newRow("a port beyond the layout shows no lamp")
        << QStringList{"#a,b,c", "=2:", "@E:c", "+E"} << ".." << abc;
    QTest::newRow("a layout with pens in place")
        << QStringList{"#a,b,c", "@E:c", "@F:b", "=3:EF"} << ".FE" << abc;
    // The ports are first learned as b, a, which puts E in row 0 and F in row 1. Teaching a, b
    // swaps the two lamps, since neither pen is on copy.
    QTest::newRow("teaching the ports moves plugged pens to their lamps")
        << QStringList{"=3:", "@E:b", "+E", "@F:a", "+F", "#a,b"} << "FE." << QStringList{"a", "b"};
    // Same start as above, but E is on copy and must not move in the middle of its job. F cannot
    // go to row 0, the lamp of its port, while E holds it, so it stays in row 1.
    QTest::newRow("a pen of a set keeps its lamp when ports are taught")
        << QStringList{"=3:", "@E:b", "+E", "*E", "@F:a", "+F", "#a,b"} << "EF." << QStringList{"a", "b"};
    // The second port step takes back port c, so E is placed like a pen whose port is unknown, in
    // row 0.
    QTest::newRow("a pen with no port told keeps the lowest free order")
        << QStringList{"#a,b,c", "=3:", "@E:c", "@E:", "+E"} << "E.." << abc;
}

void TestPenModel::lampsFollowPorts()
{
    QFETCH(QStringList, script);
    QFETCH(QString, letters);
    QFETCH(QStringList, ports);

    PenModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    play(model, script);
    QString shown;
    // lettersOf() would show letters left behind by pulled pens; here a free row has to read as a
    // dot, so the state is asked first.
    for (int row = 0; row < model.totalPens(); ++row)
        shown += model.stateAt(row) == PenModel::Free ? QStringLiteral(".") : model.letterAt(row);
    QCOMPARE(shown, letters);
    QCOMPARE(model.portLayout().ports(), ports);
}

void TestPenModel::newPortsAreAnnounced()
{
    PenModel model;
    model.setPortLayout(PortLayout({QStringLiteral("a")}));
    QSignalSpy learned(&model, &PenModel::portsLearned);
    // Of these pens only F brings a port that is not yet known. E sits in the taught port a, G
    // reuses b and H has no port, so one signal is expected, carrying the whole list and not just
    // the new port.
    play(model, {"=3:", "@E:a", "+E", "@F:b", "+F", "-F", "@G:b", "+G", "+H"});
    QCOMPARE(learned.count(), 1);
    QCOMPARE(learned.first().first().toStringList(), (QStringList{"a", "b"}));
}

void TestPenModel::namedPortsAreInTheCaptions()
{
    PenModel model;
    // The second list holds the names, in the order of the ports. An empty entry means that the
    // port has no name.
    model.setPortLayout(PortLayout({"a", "b", "c"}, {"Left 1", "", "Right"}));
    play(model, {"=3:", "@E:a", "+E", "@F:b", "+F"});
    model.setPenState(QLatin1Char('E'), PenState::Copying);
    model.setPenProgress(QLatin1Char('E'), 45);
    QCOMPARE(model.captionAt(0), QStringLiteral("Left 1 · E · copying 45 %"));
    QCOMPARE(model.spokenAt(0), QStringLiteral("USB pen E in port Left 1: copying 45 %"));
    // A port without a name keeps the plain caption.
    QCOMPARE(model.captionAt(1), QStringLiteral("F · plugged in"));
    QCOMPARE(model.spokenAt(1), QStringLiteral("USB pen F: plugged in"));
    // A free lamp tells which port it stands for.
    QCOMPARE(model.captionAt(2), QStringLiteral("Right · free"));
    QCOMPARE(model.spokenAt(2), QStringLiteral("Free USB port Right"));
    QCOMPARE(model.portNameAt(2), QStringLiteral("Right"));
    // Names given later show at once.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The ports stay the same and only the names change, so no pen moves, but all three captions
    // do change. A view repaints on dataChanged, hence at least one signal per row. The third port
    // loses its name, and its caption falls back to "free".
    model.setPortLayout(PortLayout({"a", "b", "c"}, {"L", "M", ""}));
    QVERIFY(changed.count() >= 3);
    QCOMPARE(model.captionAt(1), QStringLiteral("M · F · plugged in"));
    QCOMPARE(model.captionAt(2), QStringLiteral("free"));
}

void TestPenModel::plugRefreshesOnlyItsRow()
{
    PenModel model;
    model.setTotalPens(3, {QLatin1Char('E')});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.addPen(QLatin1Char('F'));
    // E holds row 0, so F goes to row 1. The first and last index of the signal must be the same
    // cell: a signal over the whole list would make a view repaint lamps that did not change.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 0));

    model.markOnCopy(QLatin1Char('E'));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(0, 0));

    model.removePen(QLatin1Char('F'));
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.at(2).at(0).toModelIndex(), model.index(1, 0));
}

void TestPenModel::plugWithoutFreeSlotChangesNothing()
{
    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E'), QLatin1Char('F')});
    // The spies are made after the layout, whose own row changes would otherwise be counted. The
    // three calls below are a plug with no free row, a mark with no free row and a pull of an
    // unknown letter.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.addPen(QLatin1Char('G'));
    model.markOnCopy(QLatin1Char('H'));
    model.removePen(QLatin1Char('Z'));

    QCOMPARE(changed.size(), 0);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(inserted.size(), 0);
}

void TestPenModel::layoutFollowsTotal()
{
    PenModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Goes from the three starting rows to two, then five, then one, so rows are both removed and
    // added under the tester's eye. The last layout names no pens, so E must not stay lit in the
    // row that is left.
    model.setTotalPens(2, {QLatin1Char('E')});
    QCOMPARE(model.rowCount(), 2);
    model.setTotalPens(5, {QLatin1Char('E'), QLatin1Char('F')});
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(statesOf(model), QList<int>({1, 1, 0, 0, 0}));
    model.setTotalPens(1, {});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(statesOf(model), QList<int>({0}));
}

void TestPenModel::decorationIsTheLampOfTheState_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("lamp");

    QTest::newRow("free") << QStringList{} << ":/ledGray.png";
    QTest::newRow("plugged") << QStringList{"+E"} << ":/ledRed.png";
    QTest::newRow("on copy") << QStringList{"*E"} << ":/ledYellow.png";
    QTest::newRow("pulled out") << QStringList{"*E", "-E"} << ":/ledGray.png";
}

void TestPenModel::decorationIsTheLampOfTheState()
{
    QFETCH(QStringList, script);
    QFETCH(QString, lamp);

    PenModel model;
    play(model, script);
    const QVariant decoration = model.data(model.index(0, 0), Qt::DecorationRole);
    // The type is checked first because QVariant would also convert a QImage to a QPixmap, and
    // value() would then hide a change of type. The pictures are compared as QImage, since QPixmap
    // has no comparison operator.
    QCOMPARE(decoration.typeId(), QMetaType::QPixmap);
    const QImage expected = QPixmap(lamp).toImage();
    QCOMPARE(decoration.value<QPixmap>().size(), QSize(50, 50));
    QCOMPARE(decoration.value<QPixmap>().toImage(), expected);
}

// DisplayRole has to stay empty because an item delegate would draw its text beside the lamp.
// Qt::UserRole must be empty as well, so neither CaptionRole nor ProgressRole, which do return
// data, may have that value.
void TestPenModel::noOtherRoleHasData_data()
{
    QTest::addColumn<int>("role");

    QTest::newRow("display") << int(Qt::DisplayRole);
    QTest::newRow("edit") << int(Qt::EditRole);
    QTest::newRow("tool tip") << int(Qt::ToolTipRole);
    QTest::newRow("status tip") << int(Qt::StatusTipRole);
    QTest::newRow("what's this") << int(Qt::WhatsThisRole);
    QTest::newRow("size hint") << int(Qt::SizeHintRole);
    QTest::newRow("font") << int(Qt::FontRole);
    QTest::newRow("alignment") << int(Qt::TextAlignmentRole);
    QTest::newRow("background") << int(Qt::BackgroundRole);
    QTest::newRow("check state") << int(Qt::CheckStateRole);
    QTest::newRow("user") << int(Qt::UserRole);
}

void TestPenModel::noOtherRoleHasData()
{
    QFETCH(int, role);

    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E')});
    model.markOnCopy(QLatin1Char('F'));
    for (int row = 0; row < model.rowCount(); ++row)
        QVERIFY(!model.data(model.index(row, 0), role).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DecorationRole).isValid());
}

void TestPenModel::lampsReadAsLetterAndState()
{
    PenModel model;
    model.setTotalPens(3, {QLatin1Char('E'), QLatin1Char('F')});
    model.markOnCopy(QLatin1Char('F'));
    model.removePen(QLatin1Char('E'));
    // E has just left row 0, so G goes there. The three rows now hold a new pen, a pen on copy and
    // a slot that has had no pen.
    model.addPen(QLatin1Char('G'));

    QCOMPARE(model.data(model.index(0, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("USB pen G: plugged in"));
    QCOMPARE(model.data(model.index(1, 0), Qt::AccessibleTextRole).toString(),
             QStringLiteral("USB pen F: being copied"));
    QCOMPARE(model.data(model.index(2, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("Free USB port"));

    // Row 1 still keeps the letter F, but the spoken text has to follow the state and call the
    // port free.
    model.removePen(QLatin1Char('F'));
    QCOMPARE(model.data(model.index(1, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("Free USB port"));
}

void TestPenModel::lampTextsAreTranslated()
{
    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E')});

    LampTranslator portuguese;
    // The translator is installed after the layout is set and taken out again before the checks.
    // The last check then reads English once more, which shows that the text is looked up at each
    // call of data() and not stored with the pen.
    QVERIFY(QCoreApplication::installTranslator(&portuguese));
    const QString plugged = model.data(model.index(0, 0), Qt::AccessibleTextRole).toString();
    const QString free = model.data(model.index(1, 0), Qt::AccessibleTextRole).toString();
    QCoreApplication::removeTranslator(&portuguese);

    QCOMPARE(plugged, QStringLiteral("Pendrive E: ligada"));
    QCOMPARE(free, QStringLiteral("Porta USB livre"));
    QCOMPARE(model.data(model.index(1, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("Free USB port"));
}

// In the columns "percent" and "progress" -1 means that there is no figure: none is told to the
// model, or none is expected from ProgressRole. The five states from the set to the eject share
// the OnCopy lamp, so the caption alone tells them apart.
void TestPenModel::captionsSayWhatEachPenDoes_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("lamp");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("progress");

    const int none = -1;
    QTest::newRow("plugged") << int(PenState::Plugged) << "" << none << int(PenModel::PluggedIn) << "E · plugged in"
                             << none;
    QTest::newRow("in the set") << int(PenState::InSet) << "" << none << int(PenModel::OnCopy) << "E · being copied"
                                << none;
    QTest::newRow("formatting") << int(PenState::Formatting) << "" << none << int(PenModel::OnCopy) << "E · formatting"
                                << none;
    QTest::newRow("copying") << int(PenState::Copying) << "" << 45 << int(PenModel::OnCopy) << "E · copying 45 %" << 45;
    // Copying has begun but no figure was told, so the caption must leave the per cent out instead
    // of showing 0 or -1.
    QTest::newRow("copying, nothing written yet")
        << int(PenState::Copying) << "" << none << int(PenModel::OnCopy) << "E · copying" << none;
    QTest::newRow("checking") << int(PenState::Checking) << "" << 7 << int(PenModel::OnCopy) << "E · checking 7 %" << 7;
    QTest::newRow("ejecting") << int(PenState::Ejecting) << "" << none << int(PenModel::OnCopy) << "E · ejecting"
                              << none;
    QTest::newRow("done") << int(PenState::Done) << "" << none << int(PenModel::Loaded) << "E · done — remove" << none;
    QTest::newRow("failed") << int(PenState::Failed) << "pen full" << none << int(PenModel::Failed)
                            << "E · failed: pen full" << none;
}

void TestPenModel::captionsSayWhatEachPenDoes()
{
    QFETCH(int, state);
    QFETCH(QString, reason);
    QFETCH(int, percent);
    QFETCH(int, lamp);
    QFETCH(QString, caption);
    QFETCH(int, progress);

    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E')});
    model.setPenState(QLatin1Char('E'), PenState(state), reason);
    // The state has to be set before the figure, because setting a state clears the per cent of
    // the step before, as the end of this test shows.
    if (percent >= 0)
        model.setPenProgress(QLatin1Char('E'), percent);

    const QModelIndex lampIndex = model.index(0, 0);
    QCOMPARE(model.stateAt(0), lamp);
    // The spoken text below is built from this caption: mid(4) cuts off the letter, the space, the
    // dot and the space, so "E · copying 45 %" leaves "copying 45 %".
    QCOMPARE(model.data(lampIndex, PenModel::CaptionRole).toString(), caption);
    // The spoken text, which is also the tool tip, says the same.
    QCOMPARE(model.data(lampIndex, Qt::AccessibleTextRole).toString(), QStringLiteral("USB pen E: ") + caption.mid(4));
    // An invalid QVariant gives 0 from toInt(), so an expected -1 also proves that the model
    // returns a real value for "no figure".
    QCOMPARE(model.data(lampIndex, PenModel::ProgressRole).toInt(), progress);
    QCOMPARE(model.data(model.index(1, 0), PenModel::CaptionRole).toString(), QStringLiteral("free"));
    // A new step starts without the per cent of the one before.
    model.setPenState(QLatin1Char('E'), PenState::Ejecting);
    QCOMPARE(model.data(lampIndex, PenModel::ProgressRole).toInt(), -1);
}

void TestPenModel::endedLampsStayAfterTheEject_data()
{
    QTest::addColumn<int>("ended");
    QTest::addColumn<int>("lamp");
    QTest::newRow("done") << int(PenState::Done) << int(PenModel::Loaded);
    QTest::newRow("failed") << int(PenState::Failed) << int(PenModel::Failed);
}

void TestPenModel::endedLampsStayAfterTheEject()
{
    QFETCH(int, ended);
    QFETCH(int, lamp);

    PenModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTotalPens(3, {QLatin1Char('E'), QLatin1Char('F')});
    model.markOnCopy(QLatin1Char('E'));
    model.markOnCopy(QLatin1Char('F'));
    model.setPenState(QLatin1Char('E'), PenState(ended), QStringLiteral("pen full"));
    // F is given a state short of its end, so the two removals that follow differ only in how far
    // each pen had come: E's lamp stays and F's goes out.
    model.setPenState(QLatin1Char('F'), PenState::Copying);

    // The eject takes E's volume away; the pen is still in its port. F is
    // pulled in the middle of its copy: gone, and so is its lamp.
    model.removePen(QLatin1Char('E'));
    model.removePen(QLatin1Char('F'));
    QCOMPARE(statesOf(model), QList<int>({lamp, PenModel::Free, PenModel::Free}));
    QCOMPARE(model.letterAt(0), QStringLiteral("E"));
    // A failure told after the pen left shows nowhere.
    model.setPenState(QLatin1Char('F'), PenState::Failed, QStringLiteral("the pen was removed"));
    // Unlike markOnCopy(), setPenState() with a failure must not place a pen that has no slot, or
    // F would light a lamp for an empty port.
    QCOMPARE(model.slotOf(QLatin1Char('F')), -1);

    // The layout between sets keeps it; new pens take the free ports first,
    // and E's port only when no other is free.
    model.setTotalPens(3, {});
    QCOMPARE(statesOf(model), QList<int>({lamp, PenModel::Free, PenModel::Free}));
    play(model, {"+G", "+H"});
    QCOMPARE(statesOf(model), QList<int>({lamp, PenModel::PluggedIn, PenModel::PluggedIn}));
    QCOMPARE(lettersOf(model), QStringLiteral("EGH"));
    // G and H hold rows 1 and 2, so the only row J can get is the one with E's ended lamp. The new
    // pen replaces both the state and the letter there.
    play(model, {"+J"});
    QCOMPARE(statesOf(model), QList<int>({PenModel::PluggedIn, PenModel::PluggedIn, PenModel::PluggedIn}));
    QCOMPARE(lettersOf(model), QStringLiteral("JGH"));
}

void TestPenModel::endToldAfterTheEjectStillShows()
{
    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E'), QLatin1Char('F')});
    model.setPenState(QLatin1Char('E'), PenState::InSet);
    model.setPenState(QLatin1Char('E'), PenState::Ejecting);
    // The volume goes with the eject before the pen's end is told.
    model.removePen(QLatin1Char('E'));
    // A pen pulled while merely copying loses its lamp, but one pulled while ejecting keeps it,
    // since its end is still to be told. The next call must find that lamp by letter E, although
    // the pen itself is gone.
    QCOMPARE(model.stateAt(0), int(PenModel::OnCopy));
    model.setPenState(QLatin1Char('E'), PenState::Done);
    QCOMPARE(model.stateAt(0), int(PenModel::Loaded));
    QCOMPARE(model.captionAt(0), QStringLiteral("E · done — remove"));
    // The port is free for the next pen.
    QCOMPARE(model.slotOf(QLatin1Char('E')), -1);
    // With F gone, row 1 is free and row 0 shows E's ended lamp. G therefore goes to row 1 first
    // and H then takes row 0, which gives HG.
    model.removePen(QLatin1Char('F'));
    play(model, {"+G", "+H"});
    QCOMPARE(lettersOf(model), QStringLiteral("HG"));

    // A pen plugged at the letter while the end is awaited is a new pen.
    model.setTotalPens(2, {QLatin1Char('J')});
    model.setPenState(QLatin1Char('J'), PenState::InSet);
    model.setPenState(QLatin1Char('J'), PenState::Ejecting);
    model.removePen(QLatin1Char('J'));
    play(model, {"+J"});
    // The test asks for J's row instead of naming one; it matters only that J reads as freshly
    // plugged. The count after it makes sure that no second lamp is still waiting for the old J's
    // end.
    QCOMPARE(model.stateAt(model.slotOf(QLatin1Char('J'))), int(PenModel::PluggedIn));
    QCOMPARE(statesOf(model).count(PenModel::OnCopy), 0);
}

void TestPenModel::smallerLayoutKeepsEndedLamps()
{
    PenModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTotalPens(3, {QLatin1Char('E'), QLatin1Char('F'), QLatin1Char('G')});
    model.setPenState(QLatin1Char('F'), PenState::InSet);
    model.setPenState(QLatin1Char('F'), PenState::Failed, QStringLiteral("pen full"));
    model.removePen(QLatin1Char('F'));
    // The last set needs one port; the failed pen in the second stays on show.
    model.setTotalPens(1, {QLatin1Char('E')});
    // One slot was asked for, but row 1 holds the ended lamp of F, so the model keeps the rows up
    // to that one. Row 2, where G was merely plugged in, goes.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(statesOf(model), QList<int>({PenModel::PluggedIn, PenModel::Failed}));
    QCOMPARE(lettersOf(model), QStringLiteral("EF"));
}

void TestPenModel::newJobForgetsEndedLamps()
{
    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E'), QLatin1Char('F')});
    model.setPenState(QLatin1Char('E'), PenState::InSet);
    model.setPenState(QLatin1Char('F'), PenState::InSet);
    model.setPenState(QLatin1Char('E'), PenState::Done);
    model.setPenState(QLatin1Char('F'), PenState::Failed, QStringLiteral("pen full"));
    // E's volume went with its eject; F could not be ejected and is still in.
    model.removePen(QLatin1Char('E'));
    QCOMPARE(statesOf(model), QList<int>({PenModel::Loaded, PenModel::Failed}));
    // A layout that names F keeps its failure on show.
    model.setTotalPens(2, {QLatin1Char('F')});
    QCOMPARE(statesOf(model), QList<int>({PenModel::Loaded, PenModel::Failed}));
    // F is still plugged in, so slotOf() finds it, in the row it had. It is not moved down to row
    // 0, where E's ended lamp is kept.
    QCOMPARE(model.slotOf(QLatin1Char('F')), 1);

    // Clears the ended lamps according to whether the pen is still there: E has left, so row 0
    // becomes free, while F turns back into a plain plugged pen.
    model.forgetFinished();
    QCOMPARE(statesOf(model), QList<int>({PenModel::Free, PenModel::PluggedIn}));
}

void TestPenModel::failedLampIsCrossedOut()
{
    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E'), QLatin1Char('F')});
    // No reason is given here, so the caption checked at the end has to stop after "failed", with
    // no colon.
    model.setPenState(QLatin1Char('F'), PenState::Failed);
    const QImage red = model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>().toImage();
    const QImage failed = model.data(model.index(1, 0), Qt::DecorationRole).value<QPixmap>().toImage();
    QCOMPARE(failed.size(), QSize(50, 50));
    // Row 0 holds a pen that is only plugged in. The two pictures must differ so that a failure
    // can be told from it without reading the caption.
    QVERIFY(failed != red);
    // The cross runs through the middle of the lamp, dark on red.
    const QColor centre = failed.pixelColor(25, 25);
    // On failure the message is the colour found, in the form #rrggbb. Blue is not checked.
    QVERIFY2(centre.red() < 90 && centre.green() < 60, qPrintable(centre.name()));
    QCOMPARE(model.data(model.index(1, 0), PenModel::CaptionRole).toString(), QStringLiteral("F · failed"));
}

// Supplies main() with the application object that QPixmap needs. The moc output is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPenModel)
#include "tst_penmodel.moc"
