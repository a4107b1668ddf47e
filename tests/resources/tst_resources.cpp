/*
 * Loads the embedded pictures, sounds and font, and reads the translation sources from disk,
 * checking what a user would see or hear go wrong. The resources are registered once before the
 * tests run, because a ":/" path cannot be opened until then. Sounds pass through a small RIFF
 * reader that reports failure as text, so the test can print the cause. Picture checks sample
 * pixels, and translation checks collect all faulty entries before failing. The tests share no
 * state beyond the registered resources.
 */
#include <QColor>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cmath>

// The resources live in a static library, so the program has to pull them in
// by name; the window's entry point does the same.
static void initResources()
{
    // Q_INIT_RESOURCE declares a function at the place of use, so it must stay outside any
    // namespace; that is why this helper stands above the anonymous one.
    Q_INIT_RESOURCE(vexo_resources);
}

namespace {

// An empty error means that a data chunk was found. With an error set, the other fields may be
// defaults or hold values read before the failure.
struct Wave
{
    QString error;
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    QList<qint16> samples;
};

// Steps from chunk to chunk, skipping unknown ones, and returns at the first data chunk. Samples
// are decoded as signed 16-bit whatever the fmt chunk says, so the caller has to check the format
// before using them.
Wave readWave(const QByteArray &bytes)
{
    Wave wave;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        wave.error = QStringLiteral("no RIFF/WAVE header");
        return wave;
    }
    // The RIFF size leaves out its own eight-byte header: a file of 1044 bytes must say 1036.
    if (qFromLittleEndian<quint32>(bytes.constData() + 4) != quint32(bytes.size() - 8)) {
        wave.error = QStringLiteral("RIFF size does not match the file");
        return wave;
    }
    bool haveFormat = false;
    qsizetype pos = 12;
    // A chunk header takes eight bytes, so a shorter remainder ends the walk.
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        const char *body = bytes.constData() + pos + 8;
        // The reads from body below depend on this check. With the minimum of 16 for fmt, it also
        // covers the last field, at bytes 14 and 15.
        if (pos + 8 + qsizetype(size) > bytes.size()) {
            wave.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return wave;
        }
        if (id == "fmt " && size >= 16) {
            wave.format = qFromLittleEndian<quint16>(body);
            wave.channels = qFromLittleEndian<quint16>(body + 2);
            wave.sampleRate = qFromLittleEndian<quint32>(body + 4);
            wave.bitsPerSample = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                wave.error = QStringLiteral("data before fmt");
                return wave;
            }
            // An odd last byte is left out: a size of 5 gives samples at 0 and 2. Writing the
            // bound as i < size - 1 would wrap around for an empty chunk.
            for (quint32 i = 0; i + 1 < size; i += 2)
                wave.samples.append(qFromLittleEndian<qint16>(body + i));
            return wave;
        }
        // Chunks start on even offsets, so an odd body is followed by a pad byte: a size of 5
        // moves on by 14.
        pos += 8 + size + (size & 1);
    }
    wave.error = QStringLiteral("no data chunk");
    return wave;
}

// The numbered place markers (%1 to %9) of a text, which a translation must keep.
QSet<QString> markersOf(const QString &text)
{
    // "%L1" and "%1" count as the same marker once the L is removed. The result is a set, so a
    // translation may reorder or repeat markers. "%n" is not matched, which lets a singular form
    // leave out the number.
    static const QRegularExpression marker(QStringLiteral("%L?[1-9]"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.insert(match.captured().remove(u'L'));
    return found;
}

// Follows the WCAG contrast formula with black, of luminance 0, as the darker colour. White gives
// 1.05 / 0.05 = 21, and a ratio of 7 needs a luminance of at least 0.30. Alpha is ignored.
double contrastWithBlack(const QColor &colour)
{
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double luminance =
        0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    return (luminance + 0.05) / 0.05;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initResources(); }

    void picturesLoadAtTheirSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QSize button(100, 100);
        QTest::newRow("icon") << ":/icon" << QSize(256, 256);
        QTest::newRow("welcome") << ":/painelentrada05.png" << QSize(760, 300);
        for (const char *name : {":/1pasta_v01.png", ":/3confirmacao_v03.png", ":/4copia_v04.png",
                                 ":/5relatorio_v01.png", ":/1proximo_v04.png", ":/2copiar_v02.png",
                                 ":/3cancelar_v02.png", ":/4novo_v02.png", ":/5reiniciar_v02.png", ":/6sair_v02.png"})
            QTest::newRow(name) << QString::fromLatin1(name) << button;
        for (const char *name : {":/ledGray.png", ":/ledRed.png", ":/ledYellow.png", ":/ledGreen.png"})
            QTest::newRow(name) << QString::fromLatin1(name) << QSize(50, 50);
        QTest::newRow("more") << ":/more" << QSize(400, 50);
        QTest::newRow("less") << ":/less" << QSize(400, 50);
    }

    void picturesLoadAtTheirSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Tested apart from loading, so that a missing resource can be told from one that does not
        // decode.
        QVERIFY2(QFile::exists(name), qPrintable(name));
        const QPixmap pixmap(name);
        QVERIFY2(!pixmap.isNull(), qPrintable(name));
        QCOMPARE(pixmap.size(), size);

        // Every picture sits on the window's own background: its corners stay
        // clear, and its middle holds the drawing rather than an empty canvas.
        const QImage image = pixmap.toImage();
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size.width() - 1, size.height() - 1)), 0);
        // For a 100 by 100 button this is a 33 by 33 square of 1089 pixels, of which at least 364
        // must be nearly opaque. QRect's bottom() and right() lie inside the rectangle, hence the
        // <= in the loops.
        const QRect middle(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 3);
        int opaque = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 200;
        QVERIFY2(opaque * 3 > middle.width() * middle.height(), qPrintable(QString::number(opaque)));
    }

    void lampsAreDistinctAndKeepTheLetterReadable()
    {
        QList<QColor> centres;
        for (const char *name : {":/ledGray.png", ":/ledRed.png", ":/ledYellow.png", ":/ledGreen.png"}) {
            const QImage lamp(QString::fromLatin1(name));
            QVERIFY2(!lamp.isNull(), name);
            // The drive letter is drawn in black over the lamp's middle; the
            // area it covers must be light enough to read it at a glance.
            for (int dx = -7; dx <= 7; dx += 7) {
                // Together the loops probe nine points, at x 18, 25 and 32 and y 17, 25 and 33.
                for (int dy = -8; dy <= 8; dy += 8) {
                    const QColor colour = lamp.pixelColor(25 + dx, 25 + dy);
                    QVERIFY2(
                        contrastWithBlack(colour) >= 7.0,
                        qPrintable(QStringLiteral("%1 at (%2,%3)").arg(QLatin1String(name)).arg(25 + dx).arg(25 + dy)));
                }
            }
            const QColor centre = lamp.pixelColor(25, 25);
            // Comparing with the lamps already seen covers each pair once. Either hue or
            // saturation may tell two lamps apart: a colour without hue reports -1, which is
            // within 20 of a red at 0, so there saturation has to decide.
            for (const QColor &other : std::as_const(centres))
                QVERIFY2(std::abs(other.hue() - centre.hue()) > 20
                             || std::abs(other.saturation() - centre.saturation()) > 60,
                         qPrintable(QStringLiteral("%1 looks like another lamp").arg(QLatin1String(name))));
            centres.append(centre);
        }
    }

    void detailBarsPointDifferentWays()
    {
        const QImage more(QStringLiteral(":/more"));
        const QImage less(QStringLiteral(":/less"));
        QVERIFY(!more.isNull() && !less.isNull());
        QVERIFY(more != less);
        // Flipped upside down, one bar is the other: the same chevron turned over.
        const QImage flipped = more.mirrored(false, true);
        // Counts pixels whose gray levels differ by more than 60, so slight differences in shade
        // pass. At 400 by 50 the limit is 400 such pixels, or two per cent. Walking both images by
        // one size relies on their being equally large, which picturesLoadAtTheirSize checks.
        int differing = 0;
        for (int y = 0; y < less.height(); ++y)
            for (int x = 0; x < less.width(); ++x)
                differing += qAbs(qGray(flipped.pixel(x, y)) - qGray(less.pixel(x, y))) > 60;
        QVERIFY2(differing < less.width() * less.height() / 50, qPrintable(QString::number(differing)));
    }

    void soundsAreShortAudibleChimes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("endJob") << ":/sons/endJob";
        QTest::newRow("removePens") << ":/sons/removePens";
        QTest::newRow("errorMessage") << ":/sons/errorMessage";
    }

    void soundsAreShortAudibleChimes()
    {
        QFETCH(QString, name);
        QFile file(name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const Wave wave = readWave(file.readAll());
        QVERIFY2(wave.error.isEmpty(), qPrintable(wave.error));
        // Format 1 is plain PCM. These four checks come first because the sample values and the
        // duration below mean nothing in another layout.
        QCOMPARE(wave.format, quint16(1));
        QCOMPARE(wave.channels, quint16(1));
        QCOMPARE(wave.bitsPerSample, quint16(16));
        QCOMPARE(wave.sampleRate, quint32(44100));

        // With one channel, samples divided by rate is the duration: 0.3 seconds is 13230 samples.
        // Passing the lower bound also proves the list is not empty, which constFirst() and
        // constLast() need.
        const double seconds = double(wave.samples.size()) / wave.sampleRate;
        QVERIFY2(seconds > 0.3 && seconds <= 1.5, qPrintable(QString::number(seconds)));

        // Widening to int matters for -32768, which has no positive counterpart in 16 bits.
        int peak = 0;
        for (qint16 s : wave.samples)
            peak = qMax(peak, qAbs(int(s)));
        // Decibels relative to full scale: a peak of 20000 gives about -4.3. Silence gives minus
        // infinity and fails the lower bound.
        const double peakDb = 20.0 * std::log10(peak / 32768.0);
        QVERIFY2(peakDb > -6.0 && peakDb < -1.0, qPrintable(QString::number(peakDb)));

        // A sound that starts or stops away from zero clicks in the speaker.
        QVERIFY(qAbs(wave.samples.constFirst()) < 100);
        QVERIFY(qAbs(wave.samples.constLast()) < 100);
    }

    void soundsAreDistinct()
    {
        QSet<QByteArray> seen;
        for (const char *name : {":/sons/endJob", ":/sons/removePens", ":/sons/errorMessage"}) {
            QFile file(QString::fromLatin1(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            // The whole content is the key, so two identical files would leave fewer than three
            // entries.
            seen.insert(file.readAll());
        }
        QCOMPARE(seen.size(), 3);
    }

    void translationsAreComplete_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Spanish") << QStringLiteral("vexo_es_ES.ts");
        QTest::newRow("Portuguese") << QStringLiteral("vexo_pt_PT.ts");
    }

    // An entry lupdate left unfinished, a missing plural form or a lost place
    // marker reaches the operator as English or as a garbled line.
    void translationsAreComplete()
    {
        QFETCH(QString, file);
        // The directory macro has to expand to a string literal, as it is joined to "/" at compile
        // time.
        QFile ts(QStringLiteral(VEXO_TRANSLATIONS_DIR "/") + file);
        QVERIFY2(ts.open(QIODevice::ReadOnly), qPrintable(ts.fileName()));
        QXmlStreamReader xml(&ts);
        // These values carry over between elements: a name applies to the messages after it, and a
        // source has to be read before its translation. The plural flag is set afresh at each
        // message.
        QString context;
        QString source;
        bool numerus = false;
        int messages = 0;
        QStringList faults;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"name") {
                context = xml.readElementText();
            } else if (xml.name() == u"message") {
                ++messages;
                numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
            } else if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const bool unfinished = xml.attributes().value(QLatin1String("type")) == u"unfinished";
                QStringList forms;
                if (numerus) {
                    // Reads the child elements, one for each plural form, and stops at the end of
                    // the translation element.
                    while (xml.readNextStartElement())
                        forms << xml.readElementText();
                } else {
                    forms << xml.readElementText();
                }
                // Both languages are expected to have two plural forms, singular and plural; an
                // ordinary message has exactly one text.
                bool wrong = unfinished || forms.size() != (numerus ? 2 : 1);
                for (const QString &form : std::as_const(forms))
                    wrong = wrong || form.isEmpty() || markersOf(form) != markersOf(source);
                if (wrong)
                    faults << context + QStringLiteral(" | ") + source;
            }
        }
        // A parse error also ends the loop, so without this check a broken file could pass on the
        // entries before the break.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Guards against an empty pass: a file with no messages would have no faults either.
        QVERIFY(messages > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void lampFontRegisters()
    {
        // addApplicationFont returns -1 on failure. The family name is checked as well, because
        // code asking for a font by name would otherwise get a substitute without an error.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/font/DejaVu Sans Bold"));
        QVERIFY(id >= 0);
        QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("DejaVu Sans")));
        QVERIFY(QFontDatabase::styles(QStringLiteral("DejaVu Sans")).contains(QStringLiteral("Bold")));
    }
};

// QPixmap and QFontDatabase need a GUI application object, which the guiless main would not
// create.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
