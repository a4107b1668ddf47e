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
// on copy, "=2:EFG" lays out two slots with the pens E, F and G.
void play(PenModel &model, const QStringList &script)
{
    for (const QString &step : script) {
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
        case '=': {
            const qsizetype colon = step.indexOf(QLatin1Char(':'));
            Tools::PenList pens;
            for (QChar c : step.mid(colon + 1))
                pens.append(c);
            model.setTotalPens(step.mid(1, colon - 1).toInt(), pens);
            break;
        }
        default:
            QFAIL(qPrintable(QStringLiteral("bad script step ") + step));
        }
    }
}

QString lettersOf(const PenModel &model)
{
    QString letters;
    for (int row = 0; row < model.totalPens(); ++row) {
        const QString letter = model.letterAt(row);
        letters += letter.isEmpty() ? QStringLiteral(".") : letter;
    }
    return letters;
}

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
        if (qstrcmp(context, "PenModel") != 0)
            return {};
        if (qstrcmp(sourceText, "USB pen %1: plugged in") == 0)
            return QStringLiteral("Pendrive %1: ligada");
        if (qstrcmp(sourceText, "Free USB port") == 0)
            return QStringLiteral("Porta USB livre");
        return {};
    }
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
    void plugRefreshesOnlyItsRow();
    void plugWithoutFreeSlotChangesNothing();
    void layoutFollowsTotal();
    void decorationIsTheLampOfTheState_data();
    void decorationIsTheLampOfTheState();
    void noOtherRoleHasData_data();
    void noOtherRoleHasData();
    void lampsReadAsLetterAndState();
    void lampTextsAreTranslated();
};

void TestPenModel::initTestCase()
{
    initResources();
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
    QTest::newRow("lowest of two gaps first")
        << QStringList{"=4:EFGH", "-G", "-E", "+J", "+K"} << QList<int>{1, 1, 1, 1} << "JFKH"
        << "EG";
    QTest::newRow("plug with all slots taken") << QStringList{"=2:EF", "+G"} << QList<int>{1, 1} << "EF"
                                               << "G";
    QTest::newRow("mark a plugged pen") << QStringList{"=2:EF", "*F"} << QList<int>{1, 2} << "EF"
                                        << "";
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
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    play(model, script);

    QCOMPARE(statesOf(model), states);
    QCOMPARE(lettersOf(model), letters);
    for (QChar letter : hidden)
        QCOMPARE(model.slotOf(letter), -1);
    for (int row = 0; row < states.size(); ++row) {
        if (states.at(row) != PenModel::Free)
            QCOMPARE(model.slotOf(letters.at(row)), row);
    }
}

void TestPenModel::plugRefreshesOnlyItsRow()
{
    PenModel model;
    model.setTotalPens(3, {QLatin1Char('E')});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.addPen(QLatin1Char('F'));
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
    QCOMPARE(decoration.typeId(), QMetaType::QPixmap);
    const QImage expected = QPixmap(lamp).toImage();
    QCOMPARE(decoration.value<QPixmap>().size(), QSize(50, 50));
    QCOMPARE(decoration.value<QPixmap>().toImage(), expected);
}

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
    model.addPen(QLatin1Char('G'));

    QCOMPARE(model.data(model.index(0, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("USB pen G: plugged in"));
    QCOMPARE(model.data(model.index(1, 0), Qt::AccessibleTextRole).toString(),
             QStringLiteral("USB pen F: being copied"));
    QCOMPARE(model.data(model.index(2, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("Free USB port"));

    model.removePen(QLatin1Char('F'));
    QCOMPARE(model.data(model.index(1, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("Free USB port"));
}

void TestPenModel::lampTextsAreTranslated()
{
    PenModel model;
    model.setTotalPens(2, {QLatin1Char('E')});

    LampTranslator portuguese;
    QVERIFY(QCoreApplication::installTranslator(&portuguese));
    const QString plugged = model.data(model.index(0, 0), Qt::AccessibleTextRole).toString();
    const QString free = model.data(model.index(1, 0), Qt::AccessibleTextRole).toString();
    QCoreApplication::removeTranslator(&portuguese);

    QCOMPARE(plugged, QStringLiteral("Pendrive E: ligada"));
    QCOMPARE(free, QStringLiteral("Porta USB livre"));
    QCOMPARE(model.data(model.index(1, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("Free USB port"));
}

QTEST_MAIN(TestPenModel)
#include "tst_penmodel.moc"
