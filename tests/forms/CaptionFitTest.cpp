#include "StrainWindowFixture.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTranslator>

#include <cmath>

namespace {

// A surface that lays text out at the given dots per inch, the way the
// screen does at that setting.
QImage surfaceAt(int dpi) {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

struct Caption {
    QWidget* control;
    QString text;
    // Room a button's frame and margins take from each side.
    qreal padding;
};

class CaptionFitTest : public StrainWindowTest, public ::testing::WithParamInterface<int> {
protected:
    // Every caption of the main window: its labels and its buttons.
    QList<Caption> captions() const {
        QList<Caption> all;
        for (QLabel* label : window->client()->findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && label->parentWidget() == window->client())
                all.append({label, label->text(), 0});
        }
        for (QPushButton* button : window->client()->findChildren<QPushButton*>())
            all.append({button, QString(button->text()).remove(QLatin1Char('&')), 4});
        return all;
    }

    // The nearest control to the right of a caption on its line, if any.
    QWidget* fieldRightOf(QWidget* control) const {
        QWidget* nearest = nullptr;
        const QRect box = control->geometry();
        for (QWidget* other :
             window->client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect place = other->geometry();
            const bool onItsLine = place.top() < box.bottom() && place.bottom() > box.top();
            if (other != control && onItsLine && place.left() > box.left() &&
                (!nearest || place.left() < nearest->geometry().left()))
                nearest = other;
        }
        return nearest;
    }

    void expectEveryCaptionFits(int dpi);
};

// No caption is cut off by its box or runs up to its field, at any of the
// usual screen settings, while every control stays where it is.
TEST_P(CaptionFitTest, EveryCaptionFitsItsBoxWithRoomBeforeItsField) {
    expectEveryCaptionFits(GetParam());
}

// The Spanish captions, longer, fit the same boxes: the font gives, not the places.
class SpanishCaptionFitTest : public CaptionFitTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_spanish.load(QStringLiteral(":/i18n/vantrel_es.qm")));
        QCoreApplication::installTranslator(&m_spanish);
        CaptionFitTest::SetUp();
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_spanish); }

private:
    QTranslator m_spanish;
};

TEST_P(SpanishCaptionFitTest, EveryCaptionFitsItsBoxWithRoomBeforeItsField) {
    ASSERT_EQ(c().cmdCalculate->text(), QStringLiteral("&Calcular"));
    expectEveryCaptionFits(GetParam());
}

void CaptionFitTest::expectEveryCaptionFits(int dpi) {
    const qreal scale = dpi / 96.0;
    const QImage surface = surfaceAt(dpi);
    const QList<Caption> all = captions();
    ASSERT_GE(all.size(), 35);
    for (const Caption& caption : all) {
        const QFontMetricsF metrics(caption.control->font(), &surface);
        auto* label = qobject_cast<QLabel*>(caption.control);
        const bool wraps = label && label->wordWrap();
        const QStringList lines =
            wraps ? caption.text.split(QLatin1Char(' ')) : QStringList{caption.text};
        qreal widest = 0;
        qreal lowestInk = 0; // below the baseline of the last line
        for (const QString& line : lines) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
            lowestInk = std::max(lowestInk, metrics.tightBoundingRect(line).bottom());
        }
        const QRect box = caption.control->geometry();
        const std::string name = caption.control->objectName().toStdString();

        EXPECT_LE(widest + 2 * caption.padding * scale, box.width() * scale)
            << name << " \"" << caption.text.toStdString() << "\" is clipped at " << dpi << " dpi";
        // Text stands from the top of its box: the last line's letters must end inside it.
        const qreal inkBottom =
            (lines.size() - 1) * metrics.lineSpacing() + metrics.ascent() + lowestInk;
        EXPECT_LE(inkBottom, box.height() * scale)
            << name << " is cut at the bottom at " << dpi << " dpi";
        if (!label)
            continue;
        if (QWidget* field = fieldRightOf(label)) {
            const qreal textEnd = box.left() * scale + widest;
            EXPECT_GE(field->geometry().left() * scale - textEnd, 2 * scale)
                << name << " \"" << caption.text.toStdString() << "\" touches "
                << field->objectName().toStdString() << " at " << dpi << " dpi";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenSettings, CaptionFitTest, ::testing::Values(96, 120, 144),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });
INSTANTIATE_TEST_SUITE_P(ScreenSettings, SpanishCaptionFitTest, ::testing::Values(96, 120, 144),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

// The menu bar and the controls share one face.
TEST_F(StrainWindowTest, OneFontFamilyThroughoutTheWindow) {
    const QString family = QFontInfo(c().Label3->font()).family();
    EXPECT_EQ(QFontInfo(window->menuBar()->font()).family(), family);
    for (QWidget* control : window->client()->findChildren<QWidget*>())
        EXPECT_EQ(QFontInfo(control->font()).family(), family)
            << control->objectName().toStdString();
}

} // namespace
