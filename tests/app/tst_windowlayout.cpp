#include "app/pencopier.h"
#include "feedback/penmodel.h"
#include "ui_pencopier.h"
#include "windowenvironment.h"

#include "testsupport.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTest>

// The window on a station's screen: it takes any size its pages fit in,
// the log and the lamps take the room they are given, and the lamps of 23
// ports and a deep source folder are shown whole or can be reached.
class TestWindowLayout : public QObject
{
    Q_OBJECT

private:
    WindowEnvironment env;

    static void showCopyPage(PenCopier &window, int ports)
    {
        auto *ui = window.form();
        ui->stackedWidgetWindow->setCurrentIndex(1);
        ui->stackedWidgetSteps->setCurrentWidget(ui->tabCopy);
        window.startCopyWith(ports, Tools::PenList{'E', 'F', 'G'});
    }

    // Lamps whose whole place lies inside the part of the view shown.
    static int lampsShownWhole(QListView *view)
    {
        int whole = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0))))
                ++whole;
        }
        return whole;
    }

private Q_SLOTS:
    void initTestCase()
    {
        env.setUp();
        env.store(QStringLiteral("actionShow_First_Page"), QStringLiteral("0"));
    }

    void windowIsResizable()
    {
        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // It opens at its old size, or larger where the pages need more, and
        // may be made as small as they fit in.
        const QSize opened = window.size();
        QVERIFY(opened.width() >= 825 && opened.height() >= 470);
        QVERIFY(opened.width() < 900 && opened.height() < 520);
        QVERIFY(window.minimumSize().width() <= opened.width());
        QVERIFY(window.minimumSize().height() <= opened.height());

        auto *ui = window.form();
        showCopyPage(window, 2);
        QTRY_VERIFY(ui->textEditLog->isVisible());
        const int logHeight = ui->textEditLog->height();
        const int logWidth = ui->textEditLog->width();
        window.resize(1600, 1000);
        QTRY_COMPARE(window.size(), QSize(1600, 1000));
        // The log takes the room: far more lines than five.
        QTRY_VERIFY(ui->textEditLog->height() > logHeight + 400);
        QVERIFY(ui->textEditLog->width() > logWidth + 700);
        // Smaller than the pages fit in it does not go.
        window.resize(200, 150);
        QTRY_VERIFY(window.width() >= window.minimumSizeHint().width());
        QVERIFY(window.height() >= window.minimumSizeHint().height());
    }

    // Every lamp of 23 ports is whole on a large window; on the default one
    // those that do not fit can be scrolled to.
    void twentyThreePorts_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("whole");
        QTest::newRow("default") << QSize(825, 470) << false;
        QTest::newRow("1280 x 800") << QSize(1280, 800) << true;
        QTest::newRow("maximised on 1920 x 1080") << QSize(1920, 1050) << true;
    }

    void twentyThreePorts()
    {
        QFETCH(QSize, size);
        QFETCH(bool, whole);
        PenCopier window(env.drives());
        window.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        showCopyPage(window, 23);
        QListView *view = window.form()->listViewPens;
        QCOMPARE(view->model()->rowCount(), 23);
        QTRY_VERIFY(view->isVisible());
        const QModelIndex last = view->model()->index(22, 0);
        if (whole) {
            QTRY_COMPARE(lampsShownWhole(view), 23);
            QVERIFY(!view->verticalScrollBar()->isVisible());
        } else {
            // At least two rows are shown; the rest scrolls into view.
            QTRY_VERIFY(lampsShownWhole(view) == 23 || view->verticalScrollBar()->isVisible());
            view->scrollTo(last);
            QTRY_VERIFY(view->viewport()->rect().contains(view->visualRect(last)));
            QVERIFY(view->height() >= 2 * view->visualRect(last).height());
        }
        // No lamp beyond the right edge.
        QVERIFY(view->visualRect(last).right() <= view->viewport()->width());
    }

    // Narrowing the window lays the lamps out again in more rows.
    void lampsWrapToTheWidth()
    {
        PenCopier window(env.drives());
        window.resize(1920, 1050);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        showCopyPage(window, 23);
        QListView *view = window.form()->listViewPens;
        const QModelIndex first = view->model()->index(0, 0);
        const QModelIndex last = view->model()->index(22, 0);
        QTRY_COMPARE(lampsShownWhole(view), 23);
        const int wideRows = view->visualRect(last).top() - view->visualRect(first).top();
        window.resize(900, 700);
        QTRY_VERIFY(view->visualRect(last).top() - view->visualRect(first).top() > wideRows);
        QTRY_VERIFY(view->visualRect(last).right() <= view->viewport()->width());
    }

    // A deep source folder has no place to wrap: the Review page cuts it in
    // the middle to its width, and the tool tip holds the whole path.
    void longSourcePathOnReview()
    {
        QTemporaryDir base;
        QString deep = base.path();
        for (int n = 0; n < 4; ++n)
            deep += QStringLiteral("/conference_material_of_the_day_%1").arg(n);
        writeFile(deep + QStringLiteral("/programme.txt"), "Programme\n");

        PenCopier window(env.drives());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *ui = window.form();
        window.sourceField()->setText(deep);
        QTRY_VERIFY(ui->page1goTo2->isEnabled());
        window.showReview();
        QLabel *label = ui->labelConfSourceFolder;
        QTRY_VERIFY(label->isVisible());
        const QString full = QStringLiteral("Source path: ") + QDir::toNativeSeparators(deep);
        QCOMPARE(label->toolTip(), full);
        QCOMPARE(label->accessibleName(), full);
        QVERIFY(window.width() < 900);
        QTRY_VERIFY(label->text() != full);
        QVERIFY(label->text().contains(QChar(0x2026)));
        QVERIFY(label->text().startsWith(QStringLiteral("Source path: ")));
        QVERIFY(label->text().endsWith(QStringLiteral("_day_3")));
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width());
        QVERIFY(label->mapTo(&window, QPoint(label->width(), 0)).x() <= window.width());

        // Given the room, the whole path shows.
        window.resize(1920, 1050);
        QTRY_COMPARE(label->text(), full);
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
